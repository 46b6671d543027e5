/*
 * Runs one playable level as a single reusable layer. createScene puts the layer in a fresh scene
 * and LoadLevel wipes the previous level, then builds world node, map, player, controls and links
 * in that order. From then on a scheduled frame function revives the player, moves the map and
 * watches the world's clear flag, until Finish saves the run and pops the scene. The map reaches
 * back through hooks, and contacts and talks through registered pointers, which must be withdrawn
 * before the layer goes.
 */
#include "level/GameScene.h"

#include "data/Util.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/BodyShapeCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level/KBObject.h"
#include "level/KBObjectActions.h"
#include "level/KBObjectContact.h"
#include "level/KBWorld.h"
#include "level/LevelMapHandler.h"
#include "level/Player.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "record/User.h"
#include "services/LogHander.h"
#include "story/TalkScene.h"
#include "ui/MaskHint.h"

#include <cstdint>

namespace Koboru {

using namespace GameSceneConfig;

namespace {

constexpr const char* kUpdateKey = "level-frame";

engine::RefPtr<GameScene>& instanceSlot() {
    static engine::RefPtr<GameScene> instance;
    return instance;
}

GameScene::BagViewFactory& bagViewFactory() {
    static GameScene::BagViewFactory factory;
    return factory;
}

} // namespace

GameScene* GameScene::getInstance() {
    engine::RefPtr<GameScene>& slot = instanceSlot();
    if (!slot) {
        auto* scene = new GameScene();
        scene->init();
        slot = scene;
        // The new object starts with one reference and the slot adds its own; releasing the first
        // leaves the slot as the lasting owner.
        scene->release();
    }
    return slot.get();
}

// Outside pointers to the scene are cleared first and the slot last, because the raw pointer is
// used until then and dropping the slot may delete the object.
void GameScene::destroyInstance() {
    engine::RefPtr<GameScene>& slot = instanceSlot();
    if (!slot) {
        return;
    }
    GameScene* scene = slot.get();
    scene->unregisterLinks();
    KBWorld& world = KBWorld::getInstance();
    // The world is emptied only if it still uses this layer's node, so a node installed by someone
    // else is left alone. The touch node below gets the same ownership test.
    if (scene->_worldNode && world.getWorldNode() == scene->_worldNode) {
        world.ClearAll();
        world.setWorldNode(nullptr);
    }
    if (KBObject::getDialogTouchNode() && KBObject::getDialogTouchNode()->getParent() == scene) {
        KBObject::setDialogTouchNode(nullptr);
    }
    scene->unscheduleAllCallbacks();
    scene->removeFromParent();
    scene->removeAllChildren();
    slot.reset();
    bagViewFactory() = {};
}

engine::Scene* GameScene::createScene(const std::string& levelKey, const std::string& npcId) {
    GameScene* layer = getInstance();
    // There is one layer for all levels and a node can have only one parent, so a second level is
    // refused while the first is still attached.
    if (layer->getParent()) {
        engine::logAt(engine::LogLevel::Warning, "GameScene: a level is already shown; \"%s\" not opened",
                      levelKey.c_str());
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    if (!layer->LoadLevel(levelKey, npcId)) {
        // Detaching after a failed load matters: a parent left in place would make the check at
        // the top refuse later levels.
        layer->removeFromParent();
        return nullptr;
    }
    return scene;
}

void GameScene::setBagViewFactory(BagViewFactory factory) {
    bagViewFactory() = std::move(factory);
}

const GameScene::BagViewFactory& GameScene::getBagViewFactory() {
    return bagViewFactory();
}

GameScene::~GameScene() {
    unregisterLinks();
}

bool GameScene::init() {
    return engine::Layer::init();
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    LogHander::getInstance().SetScreenName(kScreenName);
    GameRecord::getInstance().SaveTimeRecord();
}

// Returns the layer to a blank state, both before a load and after one that failed, so nothing
// from one run reaches the next.
void GameScene::resetLevelState(const std::string& levelKey, const std::string& npcId) {
    // The world forgets its node before the node goes with the other children.
    KBWorld& world = KBWorld::getInstance();
    world.ClearAll();
    world.setWorldNode(nullptr);
    KBObject::setDialogTouchNode(nullptr);
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren();
    // These refer to children that were just removed. Null also means "no level" to the frame
    // function and the input forwarders, which test for it.
    _levelMap = nullptr;
    _player = nullptr;
    _worldNode = nullptr;
    _controls = nullptr;
    _moneyLabel = nullptr;
    _bagButton = nullptr;
    _leaveButton = nullptr;
    _unlimitedJumpButton = nullptr;
    _runningSettings.clear();
    _finishCallBack = nullptr;
    _levelKey = levelKey;
    _npcId = npcId;
    _paused = false;
    _finished = false;
    _catHurt = false;
    _deaths = 0;
    // The mask clears the sign bit, so the seed lies between 0 and 2147483647; a draw of -1
    // becomes 2147483647.
    _seed = engine::Random::shared().next() & INT32_MAX;
}

// Builds the level in dependency order: the world node is in place before the map is created, the
// map before its hooks and the player, and the player before the controls. False means the map
// could not be created and the layer is blank again.
bool GameScene::LoadLevel(const std::string& levelKey, const std::string& npcId) {
    resetLevelState(levelKey, npcId);

    engine::Node* touchNode = engine::Node::create();
    addChild(touchNode, kDialogTouchZOrder);
    KBObject::setDialogTouchNode(touchNode);
    KBWorld& world = KBWorld::getInstance();
    // The frame function ends the level as soon as this flag is true, so it must be down before
    // the first frame.
    world.setClear(false);
    _worldNode = engine::Node::create();
    addChild(_worldNode, kWorldZOrder);
    world.setWorldNode(_worldNode);
    KBObjectContact::Install();
    // The factory captures nothing, so it remains valid after this level or the whole layer is
    // gone.
    LevelMapHandler::setActionFactory(
        [](int type, const engine::ValueMap&) -> IKBObjectAction* { return KBObjectActions::create(type); });

    LoadSpriteCache();

    const std::string mapFile = std::string(kMapFolder) + levelKey + kMapExtension;
    _levelMap = LevelMapHandler::create(mapFile, npcId);
    if (!_levelMap) {
        engine::logAt(engine::LogLevel::Error, "GameScene: level \"%s\" not opened: its map %s cannot be read",
                      levelKey.c_str(), mapFile.c_str());
        // The touch node, world node and factory were already set up; a second reset takes the
        // nodes out again, so no half-built level remains.
        resetLevelState(levelKey, npcId);
        return false;
    }
    addChild(_levelMap, kMapZOrder);
    installMapHooks();

    LoadPlayer();
    LoadMoney();
    LoadBag();
    LoadSystem();
    LoadUnlimitedJump();

    _deaths = 0;
    // The callback captures the layer itself, which is why both the reset and destroyInstance
    // unschedule it.
    schedule([this](float dt) { updateWithPlayerLocation(dt); }, kUpdateKey);
    addController();
    // Contacts and talks learn of the level only now, so a load that failed earlier never
    // registers.
    registerLinks();
    UpdateStartDialog();
    return true;
}

void GameScene::LoadSpriteCache() {
    // The files do not change between levels: the first level loads them and the later ones keep them (a host
    // watching the files replaces them when one changes on disk, keeping a file's last shapes that read).
    engine::BodyShapeCache& shapes = engine::BodyShapeCache::getInstance();
    // A single loaded shape counts as done, so a file that failed beside a good one is not retried
    // by the next level; if no file gave a shape, all are tried again.
    if (shapes.size() > 0) {
        return;
    }
    for (const char* file : kBodyDefinitions) {
        if (!shapes.addShapesWithFile(file)) {
            engine::logAt(engine::LogLevel::Warning, "GameScene: body definitions %s not loaded", file);
        }
    }
}

void GameScene::LoadPlayer() {
    _player = Player::create();
    _player->setRunningMode(false);
    _levelMap->addPlayer(_player);
}

void GameScene::addController() {
    // The controls are bound to the player at creation, so LoadPlayer has to run first.
    _controls = LevelControls::create(_player);
    _controls->setPosition(0.0f, 0.0f);
    addChild(_controls, level_controls::kZOrder);
}

void GameScene::UpdateStartDialog() {
    // Only the tutorial level opens with a talk; the others start directly.
    if (_levelKey != kTutorialLevel) {
        return;
    }
    TalkScene* talk = TalkScene::create();
    talk->setStoryKey(kStartStory, kStartKey, kStartStep);
    talk->Show();
    addTalkLayer(talk);
}

// Gives the map its way back into the scene. The hooks capture the layer by plain pointer, so they
// may be called only while it exists.
void GameScene::installMapHooks() {
    LevelMapHandler::LevelSceneHooks hooks;
    hooks.pause = [this] { Pause(); };
    hooks.resume = [this] { Resume(); };
    hooks.openTalk = [this](const std::string& story, const std::string& key, const std::string& step,
                            std::function<void()> onEnd) {
        if (HasTalkLayer()) {
            // One talk may be open at a time. A refused request still reports its end at once, so
            // a caller waiting for the talk is not left hanging.
            if (onEnd) {
                onEnd();
            }
            return;
        }
        TalkScene* talk = TalkScene::create();
        talk->setStoryKey(story, key, step);
        // The end callback keeps its own copy of onEnd, because the talk finishes long after this
        // hook has returned.
        talk->setCallBack([onEnd](TalkScene*) {
            if (onEnd) {
                onEnd();
            }
        });
        talk->Show();
        addTalkLayer(talk);
    };
    hooks.openQuestTalk = [this](const std::string& questKey, std::function<void(int)> onEnd) {
        if (HasTalkLayer()) {
            if (onEnd) {
                // Item id 0 stands for "no item", here because the quest talk was not opened.
                onEnd(0);
            }
            return;
        }
        TalkScene* talk = TalkScene::create();
        talk->setCallBack([onEnd](TalkScene* finished) {
            // An id text of "12" is passed on as 12; no id, or one without digits, is passed on as
            // 0.
            int itemId = 0;
            if (!finished->getLastItemId().empty()) {
                Util::ReadInt(finished->getLastItemId(), itemId);
            }
            if (onEnd) {
                onEnd(itemId);
            }
        });
        talk->setQuestKey(questKey);
        addTalkLayer(talk);
    };
    hooks.finish = [this] { Finish(); };
    hooks.showHint = [this](const engine::Rect& rect, int zOrder) {
        if (MaskHint* hint = MaskHint::create(rect)) {
            addChild(hint, zOrder);
        }
    };
    hooks.levelKey = [this] { return _levelKey; };
    _levelMap->setSceneHooks(std::move(hooks));
}

void GameScene::registerLinks() {
    KBObjectContact::setLevelScene(this);
    TalkScene::setPlayingLevel(this);
}

// Each link is cleared only if it still points here, so another level's registration survives. It
// also makes repeated calls harmless, as happens when Finish, destroyInstance and the destructor
// each call it.
void GameScene::unregisterLinks() {
    if (KBObjectContact::getLevelScene() == this) {
        KBObjectContact::setLevelScene(nullptr);
    }
    if (TalkScene::getPlayingLevel() == this) {
        TalkScene::setPlayingLevel(nullptr);
    }
}

void GameScene::updateWithPlayerLocation(float /*dt*/) {
    // After Finish the scheduled callback may still fire; this guard keeps it from touching the
    // level or finishing it twice.
    if (!_levelMap || !_player || _finished) {
        return;
    }
    // A pause halts the cat anew on each frame, but the rest of the frame, including the clear
    // check, still runs.
    if (_paused) {
        _player->runStopImmediately();
    }
    if (!_player->CheckInMap()) {
        _player->revive();
        // The count is compared before it is raised, so it holds the earlier falls only: with a
        // limit of 3, the fourth fall is the first to animate the icon.
        if (_deaths >= kRevivesBeforeAttention) {
            UnlimitedJumpIconAnimation();
        }
        ++_deaths;
    }
    // The blink of an injury; the revive flight blinks too, but keeps the cat busy.
    if (_player->isUnbeatable() && !_player->isBusy()) {
        _catHurt = true;
    }
    // The map advances by a fixed step per frame; the elapsed time is ignored.
    _levelMap->updateWithPlayerLocation(kMapStep);
    if (KBWorld::getInstance().getClear()) {
        // The clear and the run's coins and items are saved together.
        RecordBatch batch;
        GameRecord& record = GameRecord::getInstance();
        record.AddSystemItem(kClearedPrefix + _levelKey, 1);
        record.SaveSystemItem();
        // Finish runs while the batch above is still open, which is what joins its saves to the
        // clear marker.
        Finish();
        return;
    }
    UpdateMoneyFromGameRecord();
}

void GameScene::Finish() {
    if (_finished) {
        return;
    }
    // Set before the callback runs, so a callback that calls Finish again returns immediately.
    _finished = true;
    // Coins and items of the run live only in memory until something saves them; a player who quits after the
    // level would lose them.
    // Whatever the caller saves when the level ends lands in the same transaction.
    {
        GameRecord& record = GameRecord::getInstance();
        RecordBatch batch;
        record.SaveMiscRecord();
        record.SaveBag();
        if (_finishCallBack) {
            // Calling a copy keeps the function alive even if it loads another level, since the
            // reset empties the member.
            const FinishCallBack callback = _finishCallBack;
            callback(this);
        }
    }
    // The links go after the callback, which can therefore still reach the level through them.
    unregisterLinks();
    // Popping blindly would remove whatever scene is on top, so it happens only when that scene is
    // this level's own.
    if (IsRunningScene()) {
        engine::Director::getInstance().popScene();
    } else {
        engine::logAt(engine::LogLevel::Warning, "GameScene: level \"%s\" finished while not on screen",
                      _levelKey.c_str());
    }
}

bool GameScene::IsRunningScene() const {
    // The parent test comes first because a detached layer and an absent running scene are both
    // null and would compare equal.
    return getParent() && getParent() == engine::Director::getInstance().getRunningScene();
}

bool GameScene::HasTalkLayer() const {
    return getChildByTag(kTalkTag) != nullptr;
}

// False means the talk was null or another one is open; the given talk is then not attached. The
// tag set here is what HasTalkLayer searches for.
bool GameScene::addTalkLayer(TalkScene* talkScene) {
    if (!talkScene || HasTalkLayer()) {
        return false;
    }
    talkScene->setTag(kTalkTag);
    addChild(talkScene, kTalkZOrder);
    return true;
}

void GameScene::OpenTalk(const TalkRequest& request, TalkFinished onFinished) {
    TalkScene* talk = TalkScene::create();
    // Without a story the talk starts from its quests alone.
    if (request.withStory) {
        talk->setStoryKey(request.storyFile, request.dialogId, request.key);
    }
    talk->setQuest(request.quests);
    talk->setCallBack([onFinished](TalkScene* finished) {
        if (onFinished) {
            // The caller receives the talk and item ids as they stand when the talk ends, not when
            // it opens.
            onFinished({finished->getCurrentTalkId(), finished->getLastItemId()});
        }
    });
    talk->Show();
    addTalkLayer(talk);
}

void GameScene::UpdateDialogStatus() {
    if (_levelMap) {
        _levelMap->UpdateDialogStatus();
    }
}

// A key that was not set reads as 0, the same as one stored with 0.
int GameScene::GetRunningSetting(const std::string& key) const {
    const auto found = _runningSettings.find(key);
    return found == _runningSettings.end() ? 0 : found->second;
}

void GameScene::UpdateMoneyFromGameRecord() {
    const int money = User::getInstance().getMoney();
    // The frame function calls this each time, so the display is refreshed only when the amount
    // differs from the one last shown.
    if (money != _shownMoney) {
        _shownMoney = money;
        updateMoney();
    }
}

void GameScene::ClearGhost() {
    if (_player) {
        // Asking for as many as there are removes them all.
        _player->removeGhost(_player->getGhostSize());
    }
}

// This and the following input functions pass straight to the controls and do nothing while no
// level is loaded.
void GameScene::PressUp(engine::Node* sender, LevelControls::TouchEventType type) {
    if (_controls) {
        _controls->PressUp(sender, type);
    }
}

void GameScene::PressLeft() {
    if (_controls) {
        _controls->PressLeft();
    }
}

void GameScene::PressRight() {
    if (_controls) {
        _controls->PressRight();
    }
}

void GameScene::PressStop() {
    if (_controls) {
        _controls->PressStop();
    }
}

void GameScene::onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (_controls) {
        _controls->onKeyPressed(code, event);
    }
}

void GameScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (_controls) {
        _controls->onKeyReleased(code, event);
    }
}

} // namespace Koboru
