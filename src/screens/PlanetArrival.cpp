// The planet map's rocket: the approach from the star map, the landing, the tutorial step shown on arrival and
// the departure to the home room.

#include "data/LanguageHelper.h"
#include "data/LevelSettingHelper.h"
#include "data/Util.h"
#include "engine/actions/ActionTween.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "record/GameRecord.h"
#include "screens/Planet.h"
#include "screens/PlanetSetting.h"
#include "screens/Room.h"
#include "story/QuestManager.h"
#include "story/TalkScene.h"
#include "ui/Dialog.h"

namespace Koboru {

using namespace planet_map;

namespace {

// A picture file, or an empty sprite when the file is missing.
engine::Sprite* pictureOrEmpty(const std::string& file) {
    // Callers position the result and add it to the tree without a null check, so a missing
    // picture must still give a sprite.
    engine::Sprite* sprite = file.empty() ? nullptr : engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* frameOrEmpty(const char* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::create();
}

} // namespace

// Only y is reversed for the way back, so the flame returns to its start each round as long as
// kExhaustFlicker.x is 0. With (0, 3) it moves up 3, then down 3.
engine::Sprite* Planet::AddExhaust(engine::Node* rocket) {
    engine::Sprite* exhaust = frameOrEmpty(kExhaustFrame);
    exhaust->setPosition(kExhaustPosition);
    const engine::Vec2 down{kExhaustFlicker.x, -kExhaustFlicker.y};
    exhaust->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(kExhaustFlickerSeconds, kExhaustFlicker),
                                 engine::MoveBy::create(kExhaustFlickerSeconds, down))));
    rocket->addChild(exhaust, kExhaustZ);
    return exhaust;
}

// Removing any earlier mask first keeps at most one in the tree; otherwise the older one would
// lose its pointer and go on blocking.
void Planet::BlockTouches() {
    UnblockTouches();
    _touchBlock = Util::GetFullTransparentMaskNoRemoveSelf();
    addChild(_touchBlock, kTouchBlockZ);
}

// Clearing the pointer makes a second call harmless and lets BlockTouches call this when no mask
// is up.
void Planet::UnblockTouches() {
    if (_touchBlock) {
        _touchBlock->removeFromParent();
        _touchBlock = nullptr;
    }
}

void Planet::SailToPlanet() {
    engine::Sprite* universe = pictureOrEmpty(kUniversePicture);
    universe->setPosition(kScreenCentre);
    addChild(universe, kUniverseZ);
    // Called from init, this still sees the default id. The tag set below is how SetPlanetID finds
    // the sprite to change its texture.
    engine::Sprite* planet = pictureOrEmpty(getPlanetSetting(_planetId).planetPicture);
    planet->setPosition(kPlanetPicturePosition);
    addChild(planet, kPlanetPictureZ, kPlanetPictureTag);
    engine::AudioEngine::getInstance().playEffect(kStartSound, false, 1.0f, 0.0f, 1.0f);
    addRocketWithBezier();
}

// This rocket is a plain sprite used only for the approach; the one that lands is a separate
// button made by addRocket. Its exhaust is not stored in _exhaust, because it goes away together
// with the sprite.
void Planet::addRocketWithBezier() {
    engine::Sprite* rocket = frameOrEmpty(kRocketFrame);
    rocket->setPosition(kApproachStart);
    rocket->setRotation(kApproachStartRotation);
    addChild(rocket, kFlyingRocketZ);
    AddExhaust(rocket);
    // The curve, the scaling and the turn share one duration, so they end together. Only then does
    // the sequence build the surface, and the flying rocket removes itself last.
    rocket->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::EaseSineOut::create(
                engine::BezierTo::create(kApproachSeconds, {kApproachEnd, kApproachControl1, kApproachControl2})),
            engine::EaseSineOut::create(engine::ScaleTo::create(kApproachSeconds, kApproachEndScale)),
            engine::EaseSineOut::create(engine::RotateTo::create(kApproachSeconds, kApproachEndRotation))),
        engine::CallFunc::create([this] { LandToPlanet(); }), engine::RemoveSelf::create()));
}

// Builds the surface view in one go, but leaves the level points and the tutorial to the end of
// the rocket's descent, which addRocket starts. The planet setting is read here again, so an id
// set during the approach decides the surface and the music.
void Planet::LandToPlanet() {
    const PlanetSetting setting = getPlanetSetting(_planetId);
    engine::Sprite* surface = pictureOrEmpty(setting.surfacePicture);
    surface->setPosition(kScreenCentre);
    addChild(surface, kSurfaceZ);
    engine::Sprite* platform = frameOrEmpty(kPlatformFrame);
    platform->setPosition(kPlatformPosition);
    surface->addChild(platform);

    // The label must exist before UpdateQuestProgress is called; onEnter also uses it as the sign
    // that there is progress to refresh.
    _explorationLabel = engine::Label::createWithTTF(
        LanguageHelper::getString(kExplorationInitialKey, kExplorationInitialText), kFontFile, kFontSize);
    _explorationLabel->setAnchorPoint({0.5f, 0.5f});
    _explorationLabel->setPosition(kExplorationPosition);
    addChild(_explorationLabel, kExplorationZ);
    UpdateQuestProgress();

    LoadBag();
    LoadFoodKitty();
    // Every landing starts with full cans, before any level point exists to spend them.
    LoadCan();
    addRocket();
    AddQuestBar();

    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.playEffect(kLandingSound, false, 1.0f, 0.0f, 1.0f);
    // The tween raises the volume from 0 through updateTweenAction, which ignores its steps while
    // no music plays; the track is therefore started right below. Music that is already running is
    // kept and not restarted.
    runAction(engine::ActionTween::create(kMusicFadeSeconds, kMusicTweenKey, 0.0f, kMusicVolume));
    if (!audio.isBackgroundMusicPlaying()) {
        audio.playBackgroundMusic(setting.music, true);
    }
}

// Lowers the rocket under a touch block and finishes the arrival in the callback at the end of the
// move. The map becomes usable only there, when the points and the rocket's listener are added.
void Planet::addRocket() {
    _rocketButton = engine::ui::Button::create(kRocketFrame, {}, {}, engine::ui::TextureResType::PLIST);
    _rocketButton->setPosition(kRocketAbove);
    addChild(_rocketButton, kLandedRocketZ);
    _exhaust = AddExhaust(_rocketButton);
    BlockTouches();
    _rocketButton->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(kRocketFlightSeconds, kRocketLanded)),
        engine::CallFunc::create([this] {
            UnblockTouches();
            // The flame is taken away and its pointer cleared, so that fireRocket knows to make a
            // new one for the departure.
            if (_exhaust) {
                _exhaust->stopAllActions();
                _exhaust->removeFromParent();
                _exhaust = nullptr;
            }
            addLevelPoint();
            _rocketButton->addClickEventListener([this](engine::Ref*) { LeaveDialog(); });
            UpdateBeginnerDialog();
            // Set last, so that onEnter leaves the tutorial to this callback until the landing is
            // complete.
            _arrived = true;
        })));
}

// Shows at most one popup per call, chosen by the record's counters. With the title talk at 1 and
// the first point talk at 0, the first point talk comes; with the first point talk at 1 and the
// leave talk at 0, the leave talk comes. Otherwise a quest waiting at this place is shown, if
// there is one. The counters are only read here.
void Planet::UpdateBeginnerDialog() {
    const GameRecord& record = GameRecord::getInstance();
    if (record.GetSystemItemCount(kTitleTalkSeen) >= 1 && record.GetSystemItemCount(kFirstPointTalkSeen) == 0) {
        ShowTalk(kFirstPointTalk, [this](TalkScene*) {
            // The level list is read when the talk ends, not when it starts; an empty list has no
            // first point to hint at.
            if (_levels.empty()) {
                return;
            }
            const LevelSetting first = LevelSettingHelper::getLevelSetting(_levels.front().levelKey);
            AddHint({first.positionX, first.positionY, kFirstPointHint.width, kFirstPointHint.height});
        });
        return;
    }
    if (record.GetSystemItemCount(kFirstPointTalkSeen) >= 1 && record.GetSystemItemCount(kLeaveTalkSeen) == 0) {
        // The end of this talk launches the rocket directly, without the question that LeaveDialog
        // asks.
        ShowTalk(kLeaveTalk, [this](TalkScene*) { fireRocket(); });
        return;
    }
    const std::vector<Quest> quests = QuestManager::getInstance().CheckQuestAvailable(kTutorialPlace);
    if (quests.empty()) {
        return;
    }
    // Only the first available quest is shown; the others have to wait for a later call.
    const std::string missionId = quests.front().mission_id;
    TalkScene* talk = TalkScene::create();
    if (missionId == kTutorialQuest) {
        // The tutorial quest continues in steps: when its talk ends, a hint marks the board's tab,
        // and when that hint finishes, the board talk opens. Other quests get no callback.
        talk->setCallBack(
            [this](TalkScene*) { AddHint(kBoardTabHint, [this] { ShowTalk(kBoardTalk, [](TalkScene*) {}); }); });
    }
    talk->setQuestKey(missionId);
    addChild(talk, kPopupZ);
}

// Only the yes button launches the rocket.
void Planet::LeaveDialog() {
    Dialog* dialog = Dialog::create();
    dialog->setInfo(LanguageHelper::getString(kLeaveKey));
    dialog->setYesButtonCallBack([this](Dialog*) { fireRocket(); });
    addChild(dialog, kPopupZ);
}

// Plays the landing in reverse, from the yes button or from the end of the leave talk. Without a
// landed rocket there is nothing to launch, so it does nothing.
void Planet::fireRocket() {
    if (!_rocketButton) {
        return;
    }
    // The landing removed the flame, so a new one is normally made here; one that is still burning
    // is reused.
    if (!_exhaust) {
        _exhaust = AddExhaust(_rocketButton);
    }
    BlockTouches();
    _rocketButton->runAction(
        engine::Sequence::create(engine::EaseSineIn::create(engine::MoveTo::create(kRocketFlightSeconds, kRocketAbove)),
                                 engine::CallFunc::create([this] {
                                     // The mask is taken down before the scene changes, so
                                     // _touchBlock does not outlast the flight.
                                     UnblockTouches();
                                     OpenHomeRoom();
                                 })));
    engine::AudioEngine::getInstance().playEffect(kFireSound, false, 1.0f, 0.0f, 1.0f);
    runAction(engine::ActionTween::create(kMusicFadeSeconds, kMusicTweenKey, kMusicVolume, 0.0f));
}

// The flag is set before the replacement is requested, while the map is sure to exist. Unlike a
// level, the room is not pushed, so there is no return to this map.
void Planet::OpenHomeRoom() {
    _departed = true;
    engine::Director::getInstance().replaceScene(Room::createScene());
}

} // namespace Koboru
