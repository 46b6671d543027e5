#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "screens/RoomEnergyLayout.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Label;
class Ref;
class Scene;
class SkeletonNode;
class Sprite;
namespace ui {
class Button;
class ScrollView;
} // namespace ui
} // namespace engine

namespace Koboru {

class RoomEditor;
class TalkScene;

// Layout, timings and names of the home room (design units, origin bottom-left; seconds).
namespace room_layout {
// Children of the room.
constexpr int kLayerZ = 1; // wall, furniture and item layers, and the editor
constexpr int kCatZ = 2;
constexpr int kVisitorZ = 3;
constexpr int kUiZ = 4;
constexpr int kScreenZ = 4; // every screen the room opens, and its talks and hints
inline constexpr engine::Rect kPlacementLimit{140, 59, 500, 360};

inline constexpr engine::Vec2 kVisitorPosition{430, 10};

inline constexpr engine::Vec2 kCatPosition{130, 60};
constexpr float kCatScale = 0.146f;
constexpr float kCatStartTimeScale = 1.5f;
// The idle chooser: one draw mod 10 picks the action; a walk draws its target in these ranges.
constexpr int kActionDraws = 10;
constexpr int kWalkXRange = 430;
constexpr float kWalkXMin = 164.0f;
constexpr int kWalkYRange = 60;
constexpr float kWalkYMin = 23.0f;
constexpr float kWalkSpeed = 100.0f; // design units per second
constexpr float kMaxWalkTimeScale = 2.0f;
constexpr const char* kWalkAnimation = "walk";
constexpr const char* kEatAnimation = "eat cookie";
constexpr float kFeedSeconds = 2.0f;

constexpr const char* kToolbarImage = "ui-area.png";
inline constexpr engine::Vec2 kToolbarOpen{528, 76};
constexpr float kToolbarClosedX = 640.0f;
inline constexpr engine::Vec2 kTogglePosition{-20, 105};
constexpr const char* kRocketImage = "go-button2.png";
inline constexpr engine::Vec2 kRocketPosition{8, 162};
inline constexpr engine::Vec2 kIconListPosition{8, 7};
inline constexpr engine::Size kIconListSize{115, 150};
inline constexpr engine::Size kIconGridSize{100, 150};
// From this many icons the grid outgrows the list and scrolls.
constexpr int kScrollingIconCount = 7;
constexpr float kIconPitch = 45.0f;
constexpr float kIconGap = 5.0f;
constexpr float kIconLeftX = 6.0f;
constexpr float kIconRightX = 54.0f;
constexpr float kIconTopDrop = 40.0f;
constexpr const char* kHideImage = "ui-hide.png";
inline constexpr engine::Vec2 kHidePosition{640, 0};
inline constexpr engine::Vec2 kHideAnchor{1, 0};

// Toolbar icons, in list order.
constexpr const char* kFurnishImage = "furnish.png";
constexpr const char* kBagImage = "bag.png";
constexpr const char* kClothesImage = "clothes.png";
constexpr const char* kDailyQuestImage = "quest-list.png";
constexpr const char* kShopImage = "shop.png";
constexpr const char* kCollectionImage = "collection-book.png";
constexpr const char* kCameraImage = "camera.png";

// Where the tutorial's hints point: the toolbar icons with the list at its top.
inline constexpr engine::Rect kFurnishHint{542, 193, 40, 40};
inline constexpr engine::Rect kDressRoomHint{542, 148, 40, 40};
inline constexpr engine::Rect kDailyQuestHint{590, 148, 40, 40};
inline constexpr engine::Rect kCollectionHint{590, 103, 40, 40};

constexpr const char* kScreenName = "room";
constexpr const char* kMusic = "sounds/koboru-space.mp3";
constexpr float kMusicVolume = 1.0f;
constexpr float kTimeHookSeconds = 1.0f;
constexpr const char* kTimeHookKey = "room.time_hook";

constexpr const char* kEnergyEmptyKey = "energy_empty";
constexpr const char* kStoryFile = "story/chapter1.json";
constexpr const char* kVisitPlace = "home";
constexpr const char* kCollectionQuest = "mission-begin3-1";
// System items of the tutorial.
constexpr const char* kRoomTalkSeen = "begin4-1";
constexpr const char* kEditorTalkSeen = "begin5-1";
constexpr const char* kMallUnlocked = "begin9-2";
constexpr const char* kDailyQuestUnlocked = "begin9-4";
} // namespace room_layout

// The home room: a furnished room in which the cat idles and walks about, the toolbar that opens every meta
// screen, the tutorial's prompts that point at the toolbar, and the visits of quest givers. It hosts the
// furniture editor, which draws into the room's wall, furniture and item layers. Every screen it opens is added
// over it at z-order 4. A new room is built every time its scene is created; only the record outlives it.
//
// The energy bar regenerates on the network clock and is spent by rocket trips; the energy and coin bars' plus
// buttons pay for rewarded videos; the camera snapshots the room into the photo book (RoomEnergy.cpp,
// RoomPhoto.cpp).
//
// Not in this build, each behind one private function: the dressing room, clothes mall, daily quests and
// collection book screens, which log that they are missing.
class Room : public engine::Layer {
public:
    static Room* create();
    // A new scene holding a new room.
    static engine::Scene* createScene();

    // The cat eats; the bag view's feed callback.
    void FeedPlayer(engine::Ref* sender);
    // The cat and the visitor; the editor hides them while editing.
    void SetPlayerVisible(bool visible);
    void SetUINodeVisible(bool visible);
    // Refresh the energy and coin bars. UpdateBattery first adds the cells regenerated since `batteryLastTime`.
    void UpdateMoney();
    void UpdateBattery();
    // The time to the next cell, every second; it runs UpdateBattery when that time is up.
    void UpdateBatteryLabel(float dt);
    // Story prompts that point the player at the toolbar.
    void UpdateBeginnerDialog();
    void UpdateVisitDialog();
    // Daily hooks: the daily quests screen opens on its check-in tab when the check-in is due.
    void CheckDailyBonus();
    void AfterUpdateTimeHook(float dt);

    // Builders of the toolbar and its controls; each icon builder returns its button.
    void AddToolBar();
    engine::ui::Button* AddRocketIcon();
    engine::ui::Button* AddEditFurnishIcon();
    engine::ui::Button* AddBagIcon();
    engine::ui::Button* AddDressRoomIcon();
    engine::ui::Button* AddDailyQuestIcon();
    engine::ui::Button* AddShopIcon();
    engine::ui::Button* AddCollectionIcon();
    engine::ui::Button* AddCameraIcon();
    engine::ui::Button* AddHideAllIcon();
    void AddEnergeIcon();
    void AddMoneyIcon();

    // Opens talk (key, step) of the chapter file on `parent` at z-order z; when the talk ends, a mask hint over
    // `hint` is added there, when one is given.
    static TalkScene* ShowTalk(engine::Node* parent, const std::string& key, const std::string& step, int z,
                               const engine::Rect& hint = engine::Rect::ZERO);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    RoomEditor* getEditor() const { return _editor; }
    engine::Node* getUINode() const { return _uiNode; }
    engine::Node* getWallLayer() const { return _wallLayer; }
    engine::Node* getFurnitureLayer() const { return _furnitureLayer; }
    engine::Node* getItemLayer() const { return _itemLayer; }
    engine::SkeletonNode* getCat() const { return _cat; }
    engine::Sprite* getVisitor() const { return _visitor; }
    engine::Node* getToolbar() const { return _toolbar; }
    engine::ui::Button* getToggleButton() const { return _toggle; }
    engine::ui::Button* getRocketButton() const { return _rocket; }
    engine::ui::ScrollView* getIconList() const { return _iconList; }
    // The toolbar icons in list order.
    const std::vector<engine::ui::Button*>& getIcons() const { return _icons; }
    engine::ui::Button* getHideButton() const { return _hideButton; }
    // The full-screen catcher while the UI is hidden.
    engine::Sprite* getHideCatcher() const { return _hideCatcher; }
    bool isBusy() const { return _busy; }
    // The energy cells (shown while their index is below `battery`), the timer and the coin balance.
    const std::array<engine::Sprite*, room_energy::kMaxBattery>& getBatteryCells() const { return _batteryCells; }
    engine::Label* getBatteryLabel() const { return _batteryLabel; }
    engine::Label* getMoneyLabel() const { return _moneyLabel; }
    engine::ui::Button* getEnergyPlusButton() const { return _energyPlus; }
    engine::ui::Button* getMoneyPlusButton() const { return _moneyPlus; }

protected:
    Room();
    ~Room() override;
    bool init() override;
    // Network time in seconds, 0 while unknown (tests give their own).
    virtual int GetNetworkTime() const;
    bool HasNetworkTime() const { return GetNetworkTime() > 0; }

private:
    // ---- The cat (RoomCat.cpp) ----
    void AddCat();
    void ChooseIdleAction();
    void PlayAction(const std::string& animation, bool loop, float busySeconds);
    void Walk();
    void ClearBusy() { _busy = false; }

    // ---- The toolbar (RoomToolbar.cpp) ----
    engine::ui::Button* AddIcon(const char* picture, void (Room::*action)());
    void LayOutIcons();
    void HideAll();
    void OnRocket();
    void OnDressRoom();
    void OnDailyQuest();
    void OnShop();
    void OnCollection();
    void OnCamera();
    void OnBag();
    void OnFurnish();

    // ---- The clock's hook and the screens the room opens (Room.cpp) ----
    // The record's daily hook, run on the network clock's first answer of the visit.
    void RunRecordTimeHook();
    void OpenStarMap();
    void OpenDailyQuest(bool checkInTab);
    void LogMissingScreen(const char* screen);

    // ---- Energy, coins and the rocket trip's cost (RoomEnergy.cpp) ----
    // The star map's start hook: a trip costs a cell and restarts the wait for the next one.
    void StartRocketTrip();
    void OnEnergyPlus();
    void OnMoneyPlus();

    // ---- The room photo (RoomPhoto.cpp) ----
    void TakePhoto();
    void ShowPhoto(const std::string& path);
    void OpenPhotoBook(const std::string& path);

    bool _busy = false;
    RoomEditor* _editor = nullptr;      // child
    engine::Node* _uiNode = nullptr;    // child
    engine::Node* _wallLayer = nullptr; // child
    engine::Node* _furnitureLayer = nullptr;
    engine::Node* _itemLayer = nullptr;
    engine::Sprite* _visitor = nullptr;   // child
    engine::SkeletonNode* _cat = nullptr; // child
    int* _battery = nullptr;
    int* _batteryTime = nullptr;

    engine::Node* _toolbar = nullptr; // child of the UI node
    engine::ui::Button* _toggle = nullptr;
    engine::ui::Button* _rocket = nullptr;
    engine::ui::ScrollView* _iconList = nullptr;
    std::vector<engine::ui::Button*> _icons;
    engine::ui::Button* _hideButton = nullptr;
    engine::Sprite* _hideCatcher = nullptr;

    std::array<engine::Sprite*, room_energy::kMaxBattery> _batteryCells{}; // children of the energy bar
    engine::Label* _batteryLabel = nullptr;                                // child of the UI node
    engine::Label* _moneyLabel = nullptr;                                  // child of the coin bar
    engine::ui::Button* _energyPlus = nullptr;
    engine::ui::Button* _moneyPlus = nullptr;
    // Cleared when the room goes: video rewards and the photo's save outlive it.
    std::shared_ptr<Room*> _self;
};

} // namespace Koboru
