/*
 * Assembles the home room and runs its life on screen: layers, editor, visitor and interface in
 * init, then music and the clock poll in onEnter. The poll asks for network time every second; the
 * first valid answer runs the record's daily hook, may open the check-in tab, and ends the poll.
 * The star map and the daily quests are opened as children of the room, so their callbacks can use
 * it directly. ShowTalk is static and works on whatever parent it is given.
 */
#include "screens/Room.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprites/Sprite.h"
#include "record/GameRecord.h"
#include "record/TimeStamp.h"
#include "screens/DailyQuest.h"
#include "screens/RoomEditor.h"
#include "screens/StarMap.h"
#include "services/ADHander.h"
#include "services/LogHander.h"
#include "story/TalkScene.h"
#include "ui/MaskHint.h"

namespace Koboru {

using namespace room_layout;

Room* Room::create() {
    auto* room = new Room();
    room->init();
    room->autorelease();
    return room;
}

engine::Scene* Room::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(Room::create());
    return scene;
}

// Callbacks that can outlive the room copy this shared cell. The destructor nulls the pointer
// inside it, so they must test that pointer before each use.
Room::Room() : _self(std::make_shared<Room*>(this)) {}

Room::~Room() {
    *_self = nullptr;
}

bool Room::init() {
    if (!Layer::init()) {
        return false;
    }
    // Items are drawn over furniture, furniture over the wall.
    _uiNode = engine::Node::create();
    _wallLayer = engine::Node::create();
    _furnitureLayer = engine::Node::create();
    _itemLayer = engine::Node::create();
    // The three layers and the editor share one z, so the order in which they are added decides
    // what covers what.
    addChild(_wallLayer, kLayerZ);
    addChild(_furnitureLayer, kLayerZ);
    addChild(_itemLayer, kLayerZ);

    _editor = RoomEditor::create();
    _editor->setLimitRect(kPlacementLimit);
    // The item layer comes before the furniture layer here, unlike the drawing order above. All
    // three have the same type, so the compiler would not notice a swap.
    _editor->setLayouts(_wallLayer, _itemLayer, _furnitureLayer);
    _editor->LoadRoomConfig();
    addChild(_editor, kLayerZ);
    addChild(_uiNode, kUiZ);

    _busy = false;
    _visitor = engine::Sprite::create();
    _visitor->setAnchorPoint(engine::Vec2::ZERO);
    _visitor->setPosition(kVisitorPosition);
    addChild(_visitor, kVisitorZ);

    GameRecord& record = GameRecord::getInstance();
    // These point into the record itself, so a write through them changes the record directly.
    _battery = &record.battery;
    _batteryTime = &record.batteryLastTime;

    AddCat();
    scheduleUpdate();

    AddToolBar();
    AddEnergeIcon();
    AddMoneyIcon();
    AddHideAllIcon();
    UpdateBeginnerDialog();
    UpdateVisitDialog();

    ADHander::getInstance().CheckAllAD();
    return true;
}

void Room::onEnter() {
    Layer::onEnter();
    LogHander::getInstance().SetScreenName(kScreenName);
    schedule([this](float dt) { AfterUpdateTimeHook(dt); }, kTimeHookSeconds, kTimeHookKey);
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.playBackgroundMusic(kMusic, true);
    audio.setBackgroundMusicVolume(kMusicVolume);
}

void Room::onExit() {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    if (audio.isBackgroundMusicPlaying()) {
        audio.stopBackgroundMusic();
    }
    Layer::onExit();
}

void Room::SetPlayerVisible(bool visible) {
    // The cat may be absent; the visitor is made in init and needs no test.
    if (_cat) {
        _cat->setVisible(visible);
    }
    _visitor->setVisible(visible);
}

void Room::SetUINodeVisible(bool visible) {
    _uiNode->setVisible(visible);
}

int Room::GetNetworkTime() const {
    return TimeStamp::getInstance().Get();
}

void Room::RunRecordTimeHook() {
    GameRecord::getInstance().TimeStempUpdatedHook();
}

void Room::AfterUpdateTimeHook(float) {
    if (!HasNetworkTime()) {
        return;
    }
    // The record's hook runs before the bonus check, so the check reads dailyBonusIsGet as the
    // hook left it.
    RunRecordTimeHook();
    CheckDailyBonus();
    // Once per visit, as soon as the time is known.
    unschedule(kTimeHookKey);
}

void Room::CheckDailyBonus() {
    const GameRecord& record = GameRecord::getInstance();
    if (record.GetSystemItemCount(kDailyQuestUnlocked) >= 1 && !record.dailyBonusIsGet) {
        OpenDailyQuest(true);
    }
}

void Room::OpenStarMap() {
    StarMap* map = StarMap::create();
    // The map is the room's child, so the room is there when the hook runs.
    map->setStartPreHook([this](StarMap*) { StartRocketTrip(); });
    addChild(map, kScreenZ);
}

void Room::OpenDailyQuest(bool checkInTab) {
    DailyQuest* daily = DailyQuest::create();
    // The coin bar does not follow the record by itself, so it is refreshed when the daily screen
    // finishes.
    daily->setFinishCallBack([this](DailyQuest*) { UpdateMoney(); });
    addChild(daily, kScreenZ);
    if (checkInTab) {
        daily->JumpToDailyBonus();
    }
}

void Room::LogMissingScreen(const char* screen) {
    engine::logAt(engine::LogLevel::Warning, "room: the %s is not in this build", screen);
}

TalkScene* Room::ShowTalk(engine::Node* parent, const std::string& key, const std::string& step, int z,
                          const engine::Rect& hint) {
    TalkScene* talk = TalkScene::create();
    talk->setStoryKey(kStoryFile, key, step);
    // Both sides must be positive, so the default zero rectangle means no hint and sets no
    // callback.
    if (hint.size.width > 0.0f && hint.size.height > 0.0f) {
        // The talk leaves its parent after the callback; the parent outlives both.
        talk->setCallBack([parent, hint, z](TalkScene*) {
            if (MaskHint* mask = MaskHint::create(hint)) {
                parent->addChild(mask, z);
            }
        });
    }
    talk->Show();
    parent->addChild(talk, z);
    return talk;
}

} // namespace Koboru
