#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "record/GameRecord.h"
#include "screens/IItemEditor.h"

#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
namespace ui {
class Button;
}
} // namespace engine

namespace Koboru {

class Room;

// Layout, pictures and rules of the furniture editor (design units, origin bottom-left).
namespace room_editor {
constexpr int kItemLayerTag = 1;
constexpr int kFurnitureLayerTag = 2;
inline constexpr engine::Rect kDefaultLimit{0, 0, 640, 360};
// A piece's right side and top stop here; the limit's origin stops its left side and bottom.
constexpr float kRightEdge = 620.0f;
constexpr float kTopEdge = 360.0f;
// A piece's z-order is this minus its y, so lower pieces are drawn in front.
constexpr float kDepthBase = 360.0f;

constexpr int kBasicWallpaper = 10001;
constexpr const char* kBasicWallpaperFile = "images/room/basic/room-basic-wallpaper.png";
constexpr const char* kBasicFloorFile = "images/room/basic/room-basic-floor.png";
constexpr const char* kBasicSideFile = "images/room/basic/room-basic-Aside.png";
constexpr const char* kPoorWallpaperFile = "images/room/poor/room-poor-wallpaper.png";
constexpr const char* kPoorFloorFile = "images/room/poor/room-poor-floor.png";
constexpr const char* kPoorSideFile = "images/room/poor/room-poor-Aside.png";
constexpr const char* kWindowFile = "images/room/room-window.png";
inline constexpr engine::Vec2 kWallpaperPosition{320, 180};
inline constexpr engine::Vec2 kWindowPosition{15, 165};

constexpr int kPanelZ = 3;
constexpr const char* kPanelImage = "furnish-area.png";
inline constexpr engine::Vec2 kPanelOpen{577, 93.5f};
constexpr float kPanelClosedX = 640.0f;
inline constexpr engine::Vec2 kTogglePosition{-20, 86.5f};
constexpr const char* kStoreImage = "pack.png";
constexpr const char* kFinishImage = "OK.png";
constexpr const char* kBagImage = "bag.png";
inline constexpr engine::Vec2 kStorePosition{13.5f, 14};
inline constexpr engine::Vec2 kFinishPosition{13.5f, 66.5f};
inline constexpr engine::Vec2 kBagPosition{13.5f, 119};
constexpr int kBagZ = 4;

constexpr float kOutlineSize = 2.0f;
inline constexpr engine::Color3B kOutlineColor{0, 255, 0};

// Daily quest credited for every piece placed or stored.
constexpr int kArrangeDailyQuest = 4;

// Tutorial: entering the editor, and leaving it after the first step.
constexpr int kTutorialZ = 11;
constexpr const char* kEnterCounter = "begin5-2";
constexpr const char* kLeaveCounter = "begin5-3";
constexpr const char* kTutorialKey = "begin5";
constexpr const char* kEnterStep = "2";
constexpr const char* kLeaveStep = "3";
inline constexpr engine::Rect kBagHint{590.5f, 212.5f, 40, 40};
inline constexpr engine::Rect kRocketHint{536, 238, 100, 40};
} // namespace room_editor

// The home room's wallpaper and the pieces placed in it, and the editing mode in which the player picks pieces
// by touch, drags them within the room, stores them back in the bag, adds new ones from the bag and saves the
// arrangement. The home room hands it three layers to draw into (it owns and orders them) and the placement
// limit; it reads the record's `roomLayout` and `roomWallpaper` and writes them back on "OK.png". Placing and
// storing change the bag's placed counts at once; the arrangement is written only when editing is finished.
// A record entry the catalogue cannot show as a piece is left out of the room but kept in the arrangement.
class RoomEditor : public engine::Layer, public IItemEditor {
public:
    static RoomEditor* create();

    void setLimitRect(const engine::Rect& rect) { _limit = rect; }
    const engine::Rect& getLimitRect() const { return _limit; }
    // Tags the item layer 1 and the furniture layer 2.
    void setLayouts(engine::Node* wall, engine::Node* items, engine::Node* furniture);

    // Takes the record's arrangement and wallpaper, draws both and marks the room loaded.
    void LoadRoomConfig();
    // Forgets the placed pieces (leaving them where they are drawn) and places each entry of the arrangement.
    void updateItemLayout();
    // Rebuilds the wall layer for the wallpaper.
    void updateWallPapar();
    void setItemLayout(std::vector<ItemLayout>& list);

    // IItemEditor
    void addItemLayout(const ItemLayout& layout) override;
    void setWallPaparID(int itemId) override;
    void enableEditorMode(bool on) override;

    // Stores the selected piece back in the bag.
    void removeItem();
    // Writes the placed pieces into the arrangement.
    void save();
    void unSelectItem();
    // The item's type code; 0 for an item the catalogue lacks.
    static int GetItemType(int itemId);

    bool isEditing() const { return _editing; }
    bool isLoaded() const { return _loaded; }
    bool isTouching() const { return _touching; }
    engine::Sprite* getSelectedItem() const { return _selected; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getPlacedItems() const { return _placed; }
    engine::Node* getWallLayer() const { return _wallLayer.get(); }
    engine::Node* getItemLayer() const { return _itemLayer.get(); }
    engine::Node* getFurnitureLayer() const { return _furnitureLayer.get(); }
    engine::Node* getToolPanel() const { return _panel; }
    engine::ui::Button* getToggleButton() const { return _toggle; }
    engine::ui::Button* getStoreButton() const { return _storeButton; }
    engine::ui::Button* getFinishButton() const { return _finishButton; }
    engine::ui::Button* getBagButton() const { return _bagButton; }

protected:
    RoomEditor() = default;
    ~RoomEditor() override;
    bool init() override;

private:
    // ---- Editing (RoomEditorTouch.cpp) ----
    void addToolPanel();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded();
    void select(engine::Sprite* piece);
    // Keeps a piece of `size` at `position` inside the limits; furniture also stands on the limit's floor line.
    engine::Vec2 clampToLimits(engine::Vec2 position, const engine::Size& size, bool onFloor) const;
    // "OK.png": leaves editing and saves the arrangement with the bag and the time record.
    void finishEditing();
    void openBag();
    void showTutorial(bool entering);
    Room* getRoom() const;
    engine::Node* getLayerOf(const engine::Sprite* piece) const;

    engine::RefPtr<engine::Node> _wallLayer;
    engine::RefPtr<engine::Node> _itemLayer;
    engine::RefPtr<engine::Node> _furnitureLayer;
    std::vector<engine::RefPtr<engine::Sprite>> _placed;
    // Record entries that could not be drawn; written back on save so no piece is lost.
    std::vector<ItemLayout> _unplaced;
    engine::Sprite* _selected = nullptr; // one of _placed
    bool _touching = false;
    bool _editing = false;
    bool _loaded = false;
    engine::Rect _limit = room_editor::kDefaultLimit;
    std::vector<ItemLayout>* _layouts = nullptr;
    int* _wallpaper = nullptr;

    engine::Node* _panel = nullptr; // child
    engine::ui::Button* _toggle = nullptr;
    engine::ui::Button* _storeButton = nullptr;
    engine::ui::Button* _finishButton = nullptr;
    engine::ui::Button* _bagButton = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
};

} // namespace Koboru
