// The planet map's level points: building them, their locks and quest marks, and the level dialog behind them.

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/LevelSettingHelper.h"
#include "data/Util.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "record/GameRecord.h"
#include "screens/Planet.h"
#include "story/QuestManager.h"
#include "story/TalkScene.h"
#include "ui/LevelViewDialog.h"

#include <array>
#include <cstdio>

namespace Koboru {

using namespace planet_map;

namespace {

// Turns the planet's level list into tappable points and keeps their look in step with quests and
// unlock conditions. addLevelPoint makes the buttons and records each with its level in _points;
// UpdateLevelStatus later walks that list to change quest marks and open locks.
// CheckLevelQuestStatus supplies the quest mark for both. A tap goes to OnLevelPointTapped, which
// offers a refill when there are no cans and otherwise opens the level dialog, whose yes button
// leads on to OpenLevel or to a talk.
constexpr auto kPlist = engine::ui::TextureResType::PLIST;

// The point's pictures by level type; false for a type that makes no point.
bool pointFrames(const LevelSetting& setting, bool questWaiting, std::string& normal) {
    if (setting.type == kNormalType) {
        // Only normal levels show a waiting quest; shop and craft points keep one picture.
        normal = questWaiting ? kMissionFrame : kNormalFrame;
    } else if (setting.type == kShopType) {
        normal = kShopFrame;
    } else if (setting.type == kCraftType) {
        normal = kCraftFrame;
    } else {
        return false;
    }
    return true;
}

engine::Animation* unlockAnimation() {
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 0; i < kLockFrameCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, kLockFrameFormat, kLockFramePrefix, i);
        // A frame missing from the cache is skipped, which shortens the animation. With all 11
        // present it lasts 1.1 seconds.
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    return engine::Animation::createWithSpriteFrames(frames, kLockFrameSeconds);
}

} // namespace

void Planet::addLevelPoint() {
    _container = engine::Node::create();
    addChild(_container, kPointsZ);
    _points.clear();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    for (size_t i = 0; i < _levels.size(); ++i) {
        const PlanetLevelSetting& level = _levels[i];
        const LevelSetting setting = LevelSettingHelper::getLevelSetting(level.levelKey);
        // A level without a map file gets no point and no entry in _points.
        if (!files.isFileExist(kMapFolder + level.levelKey + kMapExtension)) {
            continue;
        }
        std::string normal;
        // The type is tested first, so the quest lookup runs only for normal levels, the one type
        // that uses its answer.
        if (!pointFrames(setting, setting.type == kNormalType && CheckLevelQuestStatus(level.levelKey, level.npcId),
                         normal)) {
            continue;
        }
        engine::ui::Button* point = engine::ui::Button::create(normal, {}, kGrayFrame, kPlist);
        point->setPosition({setting.positionX, setting.positionY});
        point->setAnchorPoint({0, 0});
        point->setTag(kNewTag);
        // Hidden until the Show action below, so the points appear one after another.
        point->setVisible(false);
        if (!Util::CheckCondition(setting.condition)) {
            point->setEnabled(false);
            // This is the first frame of the unlock animation, so the lock does not change its
            // look when that animation starts.
            engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName(kLockFramePrefix + std::string("00.png"));
            if (!lock) {
                lock = engine::Sprite::create();
            }
            lock->setPosition(kLockPosition);
            lock->setAnchorPoint({0, 0});
            // UpdateLevelStatus finds the lock by this name.
            lock->setName(kLockName);
            point->addChild(lock, kLockZ);
        }
        // The setting and the level are captured by value because both belong to this turn of the
        // loop, while the listener lives as long as the button.
        point->addClickEventListener(
            [this, setting, level, point](engine::Ref*) { OnLevelPointTapped(point, setting, level); });
        // The second move undoes the first, so the endless bobbing never drifts away from the
        // point's place.
        const engine::Vec2 down{kPointBob.x, -kPointBob.y};
        point->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(kPointBobSeconds, kPointBob), engine::MoveBy::create(kPointBobSeconds, down))));
        // The delay uses the index in the level list, so the third level appears after 0.5 + 2 *
        // 0.1 = 0.7 seconds. Skipped levels count too and leave a pause.
        point->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFirstPointSeconds + static_cast<float>(i) * kPointIntervalSeconds),
            engine::Show::create()));
        _container->addChild(point, kPointsZ);
        _points.push_back({point, level});

        if (level.npcId == kMomNpc) {
            if (engine::Sprite* mom = engine::Sprite::createWithSpriteFrameName(kMomFrame)) {
                const float width = mom->getContentSize().width;
                // Guards the division. A picture 60 wide gets scale 0.5, to be drawn 30 wide.
                if (width > 0.0f) {
                    mom->setScale(kMomWidth / width);
                }
                mom->setPosition(
                    {setting.positionX + point->getContentSize().width * 0.5f, setting.positionY - kMomDrop});
                addChild(mom, kPointsZ);
            }
        }
    }
}

void Planet::UpdateLevelStatus() {
    for (const LevelPoint& made : _points) {
        engine::ui::Button* point = made.button;
        const LevelSetting setting = LevelSettingHelper::getLevelSetting(made.level.levelKey);
        if (setting.type == kNormalType) {
            point->loadTextureNormal(
                CheckLevelQuestStatus(made.level.levelKey, made.level.npcId) ? kMissionFrame : kNormalFrame, kPlist);
        }
        // Points already open are passed over, so this method unlocks but never locks again.
        if (point->isEnabled() || !Util::CheckCondition(setting.condition)) {
            continue;
        }
        if (engine::Node* lock = point->getChildByName(kLockName)) {
            // The lock waits 0.5 seconds, plays its frames and removes itself, at about 1.6
            // seconds with all frames present.
            lock->runAction(engine::Sequence::create(engine::DelayTime::create(kUnlockWaitSeconds),
                                                     engine::Animate::create(unlockAnimation()),
                                                     engine::RemoveSelf::create()));
        }
        // The point is enabled between the two fades, at 1.5 seconds, so the change from the gray
        // picture happens while it is faded out. It takes taps from then on, before it is fully
        // visible again at 2.5 seconds.
        point->runAction(engine::Sequence::create(engine::DelayTime::create(kUnlockWaitSeconds),
                                                  engine::FadeOut::create(kUnlockFadeSeconds),
                                                  engine::CallFunc::create([point] { point->setEnabled(true); }),
                                                  engine::FadeIn::create(kUnlockFadeSeconds)));
    }
}

bool Planet::CheckLevelQuestStatus(const std::string& levelKey, const std::string& npcId) const {
    QuestManager& quests = QuestManager::getInstance();
    const std::vector<LevelNPCSetting> shown = LevelSettingHelper::getNpcIsShowOnLevelSetting(levelKey);
    // The level's own list of characters takes priority; `npcId` counts only when that list is
    // empty. With a list, one character is enough, but the same one must both meet its condition
    // and have a quest available.
    if (shown.empty()) {
        return quests.getQuestAvailableCount(npcId) != 0;
    }
    for (const LevelNPCSetting& npc : shown) {
        if (Util::CheckCondition(npc.condition) && quests.getQuestAvailableCount(npc.npcId) != 0) {
            return true;
        }
    }
    return false;
}

std::pair<std::string, bool> Planet::getItemFrameNameAndIsBlack(const std::string& levelKey,
                                                                const std::string& itemId) const {
    const std::string frame = ItemHelper::getItemSetting(itemId).picture;
    // A reward stays black until its counter is above zero. For level "a1" and item "fish" the
    // counter read is "a1-Itemfish".
    const bool black = GameRecord::getInstance().GetSystemItemCount(levelKey + kRewardCounterInfix + itemId) == 0;
    return {frame, black};
}

void Planet::OnLevelPointTapped(engine::ui::Button* point, const LevelSetting& setting,
                                const PlanetLevelSetting& level) {
    if (_cans == 0) {
        // The dialog is built before the talk but joins the layer only when the talk ends. The
        // RefPtr, copied into the callback, keeps it alive in between.
        engine::RefPtr<Dialog> refill = GetRefillCanDialog();
        ShowTalk(kNoCansTalk, [this, refill](TalkScene*) { addChild(refill.get(), kPopupZ); });
        return;
    }
    LevelViewDialog* dialog = LevelViewDialog::create();
    dialog->setTitleAndDesc(setting.name, LanguageHelper::getString(kRewardKey));
    std::array<std::pair<std::string, bool>, LevelViewDialog::kPictureCount> rewards;
    const std::array<const std::string*, LevelViewDialog::kPictureCount> items{&setting.item1, &setting.item2,
                                                                               &setting.item3};
    for (size_t i = 0; i < rewards.size(); ++i) {
        rewards[i] = getItemFrameNameAndIsBlack(level.levelKey, *items[i]);
    }
    dialog->setFrameName(rewards[0].first, rewards[1].first, rewards[2].first);
    dialog->setBlackFrame(rewards[0].second, rewards[1].second, rewards[2].second);
    // A point whose level was already started on this trip only gets a talk from the yes button;
    // the level is not opened again.
    if (point->getTag() == kStartedTag) {
        dialog->setGoNext();
        dialog->setYesButtonCallBack([this](Dialog*) { ShowTalk(kGoNextTalk); });
    } else {
        // `level` is copied because the dialog's callback runs after this method has returned.
        dialog->setYesButtonCallBack([this, point, level](Dialog*) { OpenLevel(point, level.levelKey, level.npcId); });
    }
    addChild(dialog, kPopupZ);
    // The hint and talk about the go button come up with the dialog until the record counts that
    // talk as seen.
    if (GameRecord::getInstance().GetSystemItemCount(kGoButtonTalkSeen) == 0) {
        AddHint(kGoButtonHint);
        ShowTalk(kGoButtonTalk);
    }
}

} // namespace Koboru
