#pragma once

#include "engine/actions/BezierConfig.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"
#include "level/IKBLevelScene.h"
#include "level/LevelControls.h"
#include "story/ITalkLevel.h"

#include <array>
#include <functional>
#include <string>
#include <unordered_map>

namespace engine {
class Event;
class Label;
class Ref;
class Scene;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

namespace Koboru {

class LevelMapHandler;
class Player;
class TalkScene;

// Layout, files, texts and timings of the level scene (design coordinates, origin bottom-left).
namespace GameSceneConfig {
constexpr const char* kMapFolder = "level/mirrowen/";
constexpr const char* kMapExtension = ".tmx";
// Record counter raised when a level is cleared: prefix + level key.
constexpr const char* kClearedPrefix = "level-";
// The tutorial level: its leave and unlimited-jump buttons do not react, and it opens with a talk.
constexpr const char* kTutorialLevel = "level0";
constexpr const char* kStartStory = "story/chapter1.json";
constexpr const char* kStartKey = "begin3";
constexpr const char* kStartStep = "1";
// Body definitions of the map objects with custom shapes, loaded in this order.
constexpr std::array<const char*, 4> kBodyDefinitions = {
    "images/mirrowen/kingdom-of-tapir/object-phy.plist", "images/mirrowen/astronomer/astronomer-phy.plist",
    "images/mirrowen/japandesu/object-phy.plist", "images/mirrowen/prairie/object-phy.plist"};
constexpr const char* kScreenName = "game_scene";
constexpr const char* kVideoPlacement = "game_fly";

// Drawing order of the layer's children.
constexpr int kMapZOrder = -1;
constexpr int kWorldZOrder = 0;
constexpr int kDialogTouchZOrder = 1;
constexpr int kFlightZOrder = 1;
constexpr int kHudZOrder = 2;
constexpr int kPopupZOrder = 3;
// The talk layer slot.
constexpr int kTalkTag = 2;
constexpr int kTalkZOrder = 3;

// Heads-up display.
constexpr const char* kCoinFrame = "coin-g-1.png";
inline constexpr engine::Vec2 kCoinIconPosition{30, 340};
constexpr const char* kCounterFont = "fonts/default.ttf";
constexpr float kCounterFontSize = 20.0f;
constexpr const char* kCounterFormat = "%d";
inline constexpr engine::Vec2 kCounterPosition{130, 350};
inline constexpr engine::Vec2 kTopRightAnchor{1, 1};
constexpr const char* kBagPicture = "bag.png";
inline constexpr engine::Vec2 kBagPosition{580, 350};
constexpr const char* kLeavePicture = "shop-back.png";
inline constexpr engine::Vec2 kLeavePosition{630, 350};
constexpr const char* kUnlimitedJumpPicture = "invincible.png";
inline constexpr engine::Vec2 kUnlimitedJumpPosition{530, 350};
constexpr const char* kLeaveText = "leave_level_info";
constexpr const char* kUnlimitedJumpText = "unlimited_jump_info";
constexpr const char* kLoadingVideoText = "loading_video";

// Revives before the unlimited-jump button starts calling attention to itself, and its bounce.
constexpr int kRevivesBeforeAttention = 3;
constexpr unsigned int kAttentionBounces = 12;
inline constexpr engine::Vec2 kAttentionLift{0, 5};
constexpr float kAttentionMoveSeconds = 0.3f;
constexpr float kAttentionWaitSeconds = 0.2f;
// The unlimited-jump badge shown once the offer was taken.
inline constexpr engine::Vec2 kBadgePosition{320, 180};
constexpr int kBadgeZOrder = 2;
constexpr const char* kBadgeFramePattern = "invincible-time-%d.png";
constexpr int kBadgeFirstFrame = 1;
constexpr int kBadgeLastFrame = 4;
constexpr float kBadgeFrameSeconds = 0.1f;

// Coin flight to the counter and item flight to the bag.
constexpr float kFlightSeconds = 0.5f;
constexpr float kFlightEaseRate = 0.9f;
inline constexpr engine::Vec2 kCoinFlightEnd{30, 340};
inline constexpr engine::Vec2 kCoinFlightControl1{170, 40};
inline constexpr engine::Vec2 kCoinFlightControl2{35, 95};
inline constexpr engine::Vec2 kItemFlightStart{320, 180};
inline constexpr engine::Vec2 kItemFlightEnd{560, 330};
inline constexpr engine::Vec2 kItemFlightControl1{482, 190};
inline constexpr engine::Vec2 kItemFlightControl2{533, 229};
constexpr float kItemFlightBox = 40.0f;

// The level map is stepped with this (unused) time value.
constexpr float kMapStep = 1.0f;
} // namespace GameSceneConfig

// The platform level as a screen: one process-wide layer put into a new scene for every level started. A load
// clears and reuses the physics world, builds the level map and the cat, the heads-up display (coin counter,
// bag, leave and unlimited-jump buttons) and the controls; each frame it steps the map, stops a paused cat,
// revives a cat that left the map and closes the scene once the level is cleared, recording it. It also keeps
// the level's named running settings and seed for the screens opened from it, and flies coins and items to the
// counter and the bag. While a level is loaded it is the contacts' level scene and the talks' playing level.
class GameScene : public engine::Layer, public IKBLevelScene, public ITalkLevel {
public:
    using FinishCallBack = std::function<void(GameScene*)>;
    // Builds what the bag button opens; none set: the plain bag view.
    using BagViewFactory = std::function<engine::Node*()>;

    static GameScene* getInstance();
    // Detaches and drops the singleton and forgets every registration it made (tests).
    static void destroyInstance();
    // A new scene holding the loaded level; null when the layer is already in a scene or the level's map
    // cannot be read.
    static engine::Scene* createScene(const std::string& levelKey, const std::string& npcId);
    static void setBagViewFactory(BagViewFactory factory);
    static const BagViewFactory& getBagViewFactory();

    // Load steps; LoadLevel is false (a log line says why) when the map cannot be read, and then leaves the
    // layer empty.
    bool LoadLevel(const std::string& levelKey, const std::string& npcId);
    // The body definitions, loaded by the first level of the process.
    void LoadSpriteCache();
    void LoadPlayer();
    void LoadMoney();
    void LoadBag();
    void LoadSystem();
    void LoadUnlimitedJump();
    void addController();
    void UpdateStartDialog();

    // The frame step.
    void updateWithPlayerLocation(float dt);

    // Controls, forwarded to the cat.
    void PressUp(engine::Node* sender, LevelControls::TouchEventType type);
    void PressLeft();
    void PressRight();
    void PressStop();
    void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // IKBLevelScene
    bool HasTalkLayer() const override;
    void Pause() override { _paused = true; }
    void Resume() override { _paused = false; }
    void OpenTalk(const TalkRequest& request, TalkFinished onFinished) override;
    void UpdateDialogStatus() override;
    void UpdateMoneyFromGameRecord() override;
    void AddMoney(const engine::Vec2& position, int kbid, int amount) override;
    void SetRunningSetting(const std::string& key, int value) override { _runningSettings[key] = value; }
    int GetRunningSetting(const std::string& key) const override;
    std::string getLevelKey() const override { return _levelKey; }

    // ITalkLevel
    bool IsCatHurt() const override { return _catHurt; }
    void ClearGhost() override;
    void AddItem(int itemId) override;

    void updateMoney();
    // Puts the talk layer into the slot unless one is there; false when refused.
    bool addTalkLayer(TalkScene* talkScene);
    bool IsRunningScene() const;
    // Calls the finish callback, then closes the level's scene; only the first call of a load does anything.
    void Finish();
    void setFinishCallBack(FinishCallBack fn) { _finishCallBack = std::move(fn); }
    void UnlimitedJumpIconAnimation();
    void ActiveUnlimitedJumpAnimation();
    // The offer behind the unlimited-jump button: a dialog whose yes button plays a video for it.
    void OpenUnlimitedJumpOffer();
    void OpenLeaveDialog();
    void OpenBag();

    bool isPaused() const { return _paused; }
    int getDeaths() const { return _deaths; }
    int getShownMoney() const { return _shownMoney; }
    int getSeed() const { return _seed; }
    void setSeed(int seed) { _seed = seed; }
    const std::string& getNpcId() const { return _npcId; }
    LevelMapHandler* getLevelMap() const { return _levelMap; }
    Player* getPlayer() const { return _player; }
    engine::Node* getWorldNode() const { return _worldNode; }
    engine::Label* getMoneyLabel() const { return _moneyLabel; }
    engine::ui::Button* getBagButton() const { return _bagButton; }
    engine::ui::Button* getLeaveButton() const { return _leaveButton; }
    engine::ui::Button* getUnlimitedJumpButton() const { return _unlimitedJumpButton; }
    LevelControls* getControls() const { return _controls; }

protected:
    GameScene() = default;
    ~GameScene() override;
    bool init() override;
    void onEnter() override;

private:
    void resetLevelState(const std::string& levelKey, const std::string& npcId);
    void installMapHooks();
    void registerLinks();
    void unregisterLinks();
    // A top-right anchored HUD button that calls action when tapped.
    engine::ui::Button* addHudButton(const char* picture, const engine::Vec2& position, std::function<void()> action);
    // Flies sprite (added at z-order kFlightZOrder) from `from` along path, then calls landed and removes it.
    void flyPicture(engine::Sprite* sprite, const engine::Vec2& from, const engine::BezierConfig& path,
                    std::function<void()> landed);

    std::string _levelKey;
    std::string _npcId;
    LevelMapHandler* _levelMap = nullptr; // child
    Player* _player = nullptr;            // child of the world node
    engine::Node* _worldNode = nullptr;   // child
    LevelControls* _controls = nullptr;   // child
    engine::Label* _moneyLabel = nullptr; // child
    engine::ui::Button* _bagButton = nullptr;
    engine::ui::Button* _leaveButton = nullptr;
    engine::ui::Button* _unlimitedJumpButton = nullptr;
    bool _paused = false;
    bool _finished = false;
    bool _catHurt = false;
    int _deaths = 0;
    int _shownMoney = 0;
    int _seed = 0;
    std::unordered_map<std::string, int> _runningSettings;
    FinishCallBack _finishCallBack;
};

} // namespace Koboru
