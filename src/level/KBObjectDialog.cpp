// The dialog side of KBObject: the tap listener of dialog objects, the one-shot trigger and the speech bubble.

#include "data/PhysicalHelper.h"
#include "data/PlotDialogHelper.h"
#include "data/Util.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "level/KBObject.h"
#include "story/QuestManager.h"

namespace Koboru {

using namespace KBObjectConfig;

namespace {

// Dialog properties read by the dialog objects.
constexpr const char* kNpcId = "NPCID";
constexpr const char* kType = "TYPE";
constexpr const char* kKey = "KEY";
constexpr const char* kDialogId = "DIALOG_ID";
constexpr const char* kForceOnce = "FORCE_ONCE";
constexpr const char* kTypeNormal = "Normal";
constexpr const char* kTypeDynamic = "Dynamic";
// Plot-dialog bubble type that gives the NPC the item bubble.
constexpr const char* kItemBubbleType = "item";

// Absent and empty properties look the same to the callers, which SetDialogEvent relies on when it
// tests KEY.
std::string textOf(const engine::ValueMap& meta, const char* key) {
    const auto it = meta.find(key);
    return it == meta.end() ? std::string() : it->second.asString();
}

bool flagOf(const engine::ValueMap& meta, const char* key) {
    const auto it = meta.find(key);
    return it != meta.end() && it->second.asBool();
}

// The talk the NPC gives now: its current dialog and that dialog's stage.
void chooseCurrentTalk(engine::ValueMap& meta, const std::string& npcId) {
    const std::string dialogId = Util::GetCurrentDialogId(npcId);
    meta[kDialogId] = dialogId;
    meta[kKey] = Util::GetDialogStage(npcId, dialogId);
}

} // namespace

// Settles which talk the NPC gives before the listener can fire, since DialogContact reads the
// dialog id and key from the same property map. Types other than Normal and Dynamic keep the
// values they came with.
void KBObject::SetDialogEvent() {
    // A second call replaces the listener instead of adding another.
    removeDialogTouchListener();
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);

    const std::string npcId = textOf(_dialogMeta, kNpcId);
    const std::string type = textOf(_dialogMeta, kType);
    if (type == kTypeNormal) {
        if (textOf(_dialogMeta, kKey).empty()) {
            chooseCurrentTalk(_dialogMeta, npcId);
        } else {
            // A preset KEY belongs to the dialog named after the NPC: NPCID "12" with KEY "3"
            // leads to the talk "12-3".
            _dialogMeta[kDialogId] = npcId;
        }
    } else if (type == kTypeDynamic) {
        chooseCurrentTalk(_dialogMeta, npcId);
    }
    // Lets the cat's touch open the talk as well, in addition to the tap.
    if (flagOf(_dialogMeta, kForceOnce)) {
        _categoryBits = KBCategory::kDialog;
        _contact = makeContact(KBObjectContactDialog);
    }

    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return handleDialogTouch(touch); };
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    engine::Node* node = getDialogTouchNode();
    // Without a separate touch node the object itself carries the listener; the hit test uses the
    // object's own coordinates in both cases.
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, node ? node : this);
    _touchListener = listener;

    UpdateDialogPicture();
}

// Returning false lets the touch travel on to other listeners; true claims it, and the listener
// swallows it.
bool KBObject::handleDialogTouch(const engine::Touch* touch) {
    if (_dead) {
        return false;
    }
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    const engine::Size& size = getContentSize();
    const float bottom = _kbid == kSpeechBubbleKind ? kSpeechBubbleTouchBottom : kTouchMargin;
    // The origin lies left of and below the node, so the size has to add those offsets back. The
    // area then ends one margin beyond the right and top edges, whatever bottom is.
    const engine::Rect area{-kTouchMargin, -bottom, size.width + 2.0f * kTouchMargin,
                            size.height + kTouchMargin + bottom};
    if (!area.containsPoint(point)) {
        return false;
    }
    // Made anew for the tap, so it works whatever contact the object holds for touches by the cat.
    // The null player is fine because DialogContact ignores it.
    const engine::RefPtr<IKBObjectContact> contact = makeContact(KBObjectContactDialog);
    if (contact) {
        contact->doContact(nullptr, this);
    }
    // The touch is claimed even when no talk opens, for instance because one is already running.
    return true;
}

void KBObject::removeDialogTouchListener() {
    if (_touchListener) {
        _eventDispatcher->removeEventListener(_touchListener.get());
        // Clearing the reference makes a repeated call harmless.
        _touchListener = nullptr;
    }
}

void KBObject::UpdateDialogPicture() {
    if (_kbid != kSpeechBubbleKind) {
        return;
    }
    // Ends the endless animation of an earlier call, which would otherwise keep running beside the
    // new look.
    stopAllActions();
    const std::string npcId = textOf(_dialogMeta, kNpcId);
    PlotDialogHelper properties;
    std::string bubble;
    if (PlotDialogHelper::getPlotDialogSetting(npcId).bubble_type == kItemBubbleType) {
        bubble = kItemBubble;
    }
    // Tested after the item bubble so that an available quest wins when both apply.
    if (QuestManager::getInstance().getQuestAvailableCount(npcId) != 0) {
        bubble = kQuestBubble;
    }
    if (bubble.empty()) {
        showCatalogueLook(_kbid, PhysicalHelper::getPhysicalSetting(_kbid));
        return;
    }
    // Shows frame 00 at once; the loop then runs from 0 to kBubbleFrames - 1.
    showFrame(bubble + "00.png");
    runForever(cachedAnimation(bubble, kBubbleFramePattern, 0, kBubbleFrames - 1, kBubbleFrameSeconds));
}

} // namespace Koboru
