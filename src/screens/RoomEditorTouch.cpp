// The room editor's editing mode: its tool panel, picking and dragging pieces, and the tutorial around it.

#include "screens/RoomEditor.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "record/GameRecord.h"
#include "screens/BagView.h"
#include "screens/Room.h"
#include "screens/SlidingPanel.h"
#include "ui/GlobalMutex.h"
#include "ui/ScopeLock.h"
#include "ui/Shader.h"

#include <cmath>

namespace Koboru {

using namespace room_editor;

namespace {

// The picture is looked up by sprite frame name, not as a file. The panel owns the button, and the
// returned pointer is only for access.
engine::ui::Button* addPanelButton(engine::Node* panel, const char* picture, const engine::Vec2& position) {
    engine::ui::Button* button = engine::ui::Button::create(picture, {}, {}, engine::ui::TextureResType::PLIST);
    button->setAnchorPoint(engine::Vec2::ZERO);
    button->setPosition(position);
    panel->addChild(button);
    return button;
}

} // namespace

void RoomEditor::addToolPanel() {
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName(kPanelImage);
    _panel = panel ? panel : engine::Sprite::create(); // the buttons still work on an empty panel
    _panel->setAnchorPoint(engine::Vec2::ZERO);
    _panel->setPosition(kPanelOpen);
    // Stays hidden until enableEditorMode shows it.
    _panel->setVisible(false);
    addChild(_panel, kPanelZ);

    _toggle = SlidingPanel::CreateToggle(kTogglePosition);
    _toggle->addClickEventListener(
        [this](engine::Ref*) { SlidingPanel::Toggle(_panel, _toggle, kPanelOpen, kPanelClosedX); });
    _panel->addChild(_toggle);
    _storeButton = addPanelButton(_panel, kStoreImage, kStorePosition);
    _storeButton->addClickEventListener([this](engine::Ref*) { removeItem(); });
    _finishButton = addPanelButton(_panel, kFinishImage, kFinishPosition);
    _finishButton->addClickEventListener([this](engine::Ref*) { finishEditing(); });
    _bagButton = addPanelButton(_panel, kBagImage, kBagPosition);
    _bagButton->addClickEventListener([this](engine::Ref*) { openBag(); });
}

void RoomEditor::enableEditorMode(bool on) {
    // A repeated call would register the touch listener a second time or show the tutorial again.
    if (on == _editing) {
        return;
    }
    if (Room* room = getRoom()) {
        room->SetPlayerVisible(!on);
        room->SetUINodeVisible(!on);
    }
    showTutorial(on);
    if (on) {
        _panel->setVisible(true);
        // Registered only while editing, so outside this mode touches on the pieces never reach
        // the editor.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    } else {
        _panel->setVisible(false);
        // Removes the selection before the mode ends, so no piece keeps its outline in the normal
        // room.
        unSelectItem();
        getEventDispatcher()->removeEventListener(_touchListener.get());
        _touching = false;
    }
    _editing = on;
}

void RoomEditor::showTutorial(bool entering) {
    engine::Node* room = getParent();
    if (!room) {
        return;
    }
    const GameRecord& record = GameRecord::getInstance();
    const char* step = nullptr;
    engine::Rect hint;
    // The first hint depends on the enter counter being 0. The leaving hint needs that counter at
    // 1 or more and the leave counter still at 0, so leaving with both at 0 shows nothing.
    if (entering && record.GetSystemItemCount(kEnterCounter) == 0) {
        step = kEnterStep;
        hint = kBagHint;
    } else if (!entering && record.GetSystemItemCount(kEnterCounter) >= 1 &&
               record.GetSystemItemCount(kLeaveCounter) == 0) {
        step = kLeaveStep;
        hint = kRocketHint;
    }
    if (step) {
        Room::ShowTalk(room, kTutorialKey, step, kTutorialZ, hint);
    }
}

void RoomEditor::finishEditing() {
    // Leaving comes first, which ends any drag. save then updates the arrangement in memory, and
    // it must run before SaveRoomConfig or the old arrangement would be stored.
    enableEditorMode(false);
    save();
    GameRecord& record = GameRecord::getInstance();
    record.SaveBag();
    record.SaveRoomConfig();
    record.SaveTimeRecord();
}

void RoomEditor::openBag() {
    engine::Node* room = getParent();
    if (!room) {
        return;
    }
    BagView* bag = BagView::create();
    // The bag hands the player's choice back through the IItemEditor interface. It is added to the
    // room rather than to this layer.
    bag->setItemEditor(this);
    room->addChild(bag, kBagZ);
}

Room* RoomEditor::getRoom() const {
    // Gives null when there is no parent or the parent is not a Room, so callers have to check.
    return dynamic_cast<Room*>(getParent());
}

engine::Node* RoomEditor::getLayerOf(const engine::Sprite* piece) const {
    return piece ? piece->getParent() : nullptr;
}

void RoomEditor::select(engine::Sprite* piece) {
    if (_selected) {
        // The previous piece is reset before the new one is outlined, so that two pieces are never
        // marked at once.
        _selected->setGLProgramState(nullptr);
    }
    _selected = piece;
    if (piece) {
        piece->setGLProgramState(Shader::getOutlineProgramState(kOutlineSize, kOutlineColor, piece->getContentSize()));
    }
}

void RoomEditor::unSelectItem() {
    const ScopeLock lock(GlobalMutex());
    select(nullptr);
}

bool RoomEditor::onTouchBegan(engine::Touch* touch) {
    // Goes through the pieces in placing order without stopping at the first hit. Each further hit
    // replaces the selection unless a rule below skips it, so the last accepted piece is the one
    // picked.
    for (const auto& held : _placed) {
        engine::Sprite* piece = held.get();
        engine::Node* layer = getLayerOf(piece);
        if (!layer) {
            continue;
        }
        // The bounding box is in the coordinates of the piece's parent, so the touch is converted
        // to that layer's space first.
        const engine::Vec2 p = layer->convertToNodeSpace(touch->getLocation());
        if (!piece->getBoundingBox().containsPoint(p)) {
            continue;
        }
        const int a = layer->getTag();
        engine::Node* selectedLayer = getLayerOf(_selected);
        const int b = selectedLayer ? selectedLayer->getTag() : 0;
        if (_touching) {
            // An item in hand wins over the furniture under it; within a layer the front-most piece wins, and
            // of equal depths the later-placed one.
            if (a == kFurnitureLayerTag && b == kItemLayerTag) {
                continue;
            }
            // At depths 200 and 150 the piece at 200 is kept. The strict comparison lets a later
            // piece of equal depth take over.
            if (a == b && _selected->getLocalZOrder() > piece->getLocalZOrder()) {
                continue;
            }
        }
        _touching = true;
        select(piece);
    }
    if (_touching) {
        return true;
    }
    // A touch that hits nothing clears the selection. Returning false leaves the touch unclaimed,
    // so it can go on to other listeners.
    unSelectItem();
    return false;
}

void RoomEditor::onTouchMoved(engine::Touch* touch) {
    const ScopeLock lock(GlobalMutex());
    if (!_selected) {
        return;
    }
    const engine::Node* layer = getLayerOf(_selected);
    const bool furniture = layer && layer->getTag() == kFurnitureLayerTag;
    // The step is added to the already limited position, so a piece held at an edge moves back as
    // soon as the finger turns round.
    const engine::Vec2 moved = _selected->getPosition() + touch->getDelta();
    _selected->setPosition(clampToLimits(moved, _selected->getContentSize(), furniture));
}

void RoomEditor::onTouchEnded() {
    if (_selected) {
        const engine::Vec2 at{std::round(_selected->getPositionX()), std::round(_selected->getPositionY())};
        _selected->setPosition(at);
        // Depth is not updated during the drag, only here. Rounding first keeps it in step with
        // the stored position: y 100.4 becomes 100 and the depth 260.
        _selected->setLocalZOrder(static_cast<int>(kDepthBase - at.y));
    }
    // Only the drag ends. The piece stays selected, so the store button can still act on it.
    _touching = false;
}

} // namespace Koboru
