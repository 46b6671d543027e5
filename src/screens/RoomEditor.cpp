/*
 * Turns a saved arrangement and wallpaper id into sprites on the room's layers, and turns the
 * sprites back into saved entries. LoadRoomConfig points `_layouts` and `_wallpaper` at the game
 * record itself, so later writes go straight into it. setLayouts has to run before that, because
 * without layers nothing is drawn and every entry counts as unplaced. Entries that become sprites
 * are held in `_placed` and the rest in `_unplaced`, and save joins the two again. `_loaded`
 * separates restoring a room from the player's own changes, which count towards the daily quest.
 */
#include "screens/RoomEditor.h"

#include "data/ItemHelper.h"
#include "engine/base/Log.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "record/User.h"
#include "ui/GlobalMutex.h"
#include "ui/ScopeLock.h"
#include "ui/Shader.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Koboru {

using namespace room_editor;

namespace {

// The wall, floor and side-wall pictures of a wallpaper; any id but the basic one shows the poor room.
struct WallPictures {
    const char* wallpaper;
    const char* floor;
    const char* side;
};

WallPictures wallPicturesFor(int wallpaperId) {
    if (wallpaperId == kBasicWallpaper) {
        return {kBasicWallpaperFile, kBasicFloorFile, kBasicSideFile};
    }
    return {kPoorWallpaperFile, kPoorFloorFile, kPoorSideFile};
}

// A picture file on the wall layer; a missing file leaves that part out.
void addWallPicture(engine::Node* wall, const char* file, const engine::Vec2& position, const engine::Vec2& anchor) {
    engine::Sprite* picture = engine::Sprite::create(file);
    if (!picture) {
        engine::logAt(engine::LogLevel::Warning, "room editor: no picture \"%s\"", file);
        return;
    }
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    wall->addChild(picture);
}

// Lower pieces in front; a position far outside the room (bad saved data) still gives a valid z-order.
int depthOf(float y) {
    // Converting a float outside the int range is undefined behaviour, and 1e9 is well within it.
    // A y of 100 gives depth 260, while a y of -5e9 gives the limit, 1e9.
    constexpr float kLimit = 1.0e9f;
    return static_cast<int>(std::clamp(kDepthBase - y, -kLimit, kLimit));
}

} // namespace

RoomEditor* RoomEditor::create() {
    auto* editor = new RoomEditor();
    editor->init();
    // The caller has to add the editor to a parent or retain it, or the autorelease pool will free
    // it.
    editor->autorelease();
    return editor;
}

// Defined here because the header only forward-declares the sprite and listener types held by its
// RefPtr members.
RoomEditor::~RoomEditor() = default;

bool RoomEditor::init() {
    if (!Layer::init()) {
        return false;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    // Only stored here, not registered. enableEditorMode adds it to the dispatcher and removes it
    // again, and this reference keeps it alive in between.
    _touchListener = listener;
    addToolPanel();
    return true;
}

void RoomEditor::setLayouts(engine::Node* wall, engine::Node* items, engine::Node* furniture) {
    _wallLayer = wall;
    _itemLayer = items;
    _furnitureLayer = furniture;
    if (items) {
        // The touch code tells small items from furniture by these layer tags and uses 0 for no
        // layer, so neither tag may be 0.
        items->setTag(kItemLayerTag);
    }
    if (furniture) {
        furniture->setTag(kFurnitureLayerTag);
    }
}

void RoomEditor::LoadRoomConfig() {
    GameRecord& record = GameRecord::getInstance();
    _layouts = &record.roomLayout;
    _wallpaper = &record.roomWallpaper;
    updateItemLayout();
    updateWallPapar();
    _loaded = true;
}

void RoomEditor::setItemLayout(std::vector<ItemLayout>& list) {
    // Only the address is kept, and save later writes into the same list, so the list must outlive
    // its use by the editor.
    _layouts = &list;
    updateItemLayout();
}

void RoomEditor::updateItemLayout() {
    _placed.clear();
    _unplaced.clear();
    // This plain pointer refers to a piece that `_placed` kept alive, so it must not outlast the
    // clearing of that list.
    _selected = nullptr;
    if (!_layouts) {
        return;
    }
    // Copied: placing a piece never writes the arrangement, but a caller's list may be the one replaced.
    const std::vector<ItemLayout> entries = *_layouts;
    for (const ItemLayout& entry : entries) {
        // addItemLayout returns nothing. It adds one piece on success and none on failure, so an
        // unchanged size means the entry could not be shown.
        const size_t before = _placed.size();
        addItemLayout(entry);
        if (_placed.size() == before) {
            _unplaced.push_back(entry);
            continue;
        }
        // A stored position outside the room (a damaged or hand-edited save) is brought back inside it.
        engine::Sprite* piece = _placed.back().get();
        // The floor rule is off, so stored furniture keeps its height. With the default limit, a
        // piece 50 high stored at y 400 moves to 310, and its depth becomes 50.
        const engine::Vec2 at = clampToLimits(piece->getPosition(), piece->getContentSize(), false);
        piece->setPosition(at);
        piece->setLocalZOrder(depthOf(at.y));
    }
}

void RoomEditor::updateWallPapar() {
    if (!_wallLayer) {
        return;
    }
    _wallLayer->removeAllChildren();
    // Without a known wallpaper the id is 0, which selects the poor room's pictures.
    const WallPictures pictures = wallPicturesFor(_wallpaper ? *_wallpaper : 0);
    addWallPicture(_wallLayer.get(), pictures.wallpaper, kWallpaperPosition, engine::Vec2::ANCHOR_MIDDLE);
    addWallPicture(_wallLayer.get(), pictures.floor, engine::Vec2::ZERO, engine::Vec2::ZERO);
    addWallPicture(_wallLayer.get(), pictures.side, engine::Vec2::ZERO, engine::Vec2::ZERO);
    addWallPicture(_wallLayer.get(), kWindowFile, kWindowPosition, engine::Vec2::ZERO);
}

void RoomEditor::setWallPaparID(int itemId) {
    if (_wallpaper) {
        *_wallpaper = itemId;
    } else {
        // Before any wallpaper is bound, the id goes into the record and the pointer is bound to
        // it, so later calls take the first branch.
        GameRecord::getInstance().roomWallpaper = itemId;
        _wallpaper = &GameRecord::getInstance().roomWallpaper;
    }
    updateWallPapar();
}

int RoomEditor::GetItemType(int itemId) {
    return ItemHelper::getItemSetting(std::to_string(itemId)).item_type;
}

void RoomEditor::addItemLayout(const ItemLayout& layout) {
    if (!_itemLayer || !_furnitureLayer) {
        return;
    }
    const ItemSetting setting = ItemHelper::getItemSetting(std::to_string(layout.itemId));
    const int type = setting.item_type;
    // Any other item type gets no layer and is rejected below.
    engine::Node* layer = type == item_type::kFurniture ? _furnitureLayer.get()
                          : type == item_type::kItem    ? _itemLayer.get()
                                                        : nullptr;
    engine::SpriteFrame* frame = setting.picture.empty()
                                     ? nullptr
                                     : engine::SpriteFrameCache::getInstance().getSpriteFrameByName(setting.picture);
    if (!layer || !frame) {
        // Only pieces and furniture stand in the room, and only with a picture.
        engine::logAt(engine::LogLevel::Warning, "room editor: item %d cannot be placed (type %d, picture \"%s\")",
                      layout.itemId, type, setting.picture.c_str());
        return;
    }
    if (_loaded) {
        // Pieces re-created while loading are not the player's doing.
        GameRecord::getInstance().UpdateDailyQuest(kArrangeDailyQuest, 1);
    }
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
    picture->setScale(setting.display_size);
    // The snapshot has room around the picture for the selection outline.
    engine::Sprite* piece = Shader::getOutlineSprite(picture);
    if (!piece) {
        return;
    }
    // The position is therefore the piece's bottom-left corner, which clampToLimits relies on when
    // it adds the width and height.
    piece->setAnchorPoint(engine::Vec2::ZERO);
    // NaN fails every comparison and would pass through clampToLimits unchanged, so a non-finite
    // coordinate is replaced by the limit's origin here.
    const float x = std::isfinite(layout.px) ? layout.px : _limit.origin.x;
    const float y = std::isfinite(layout.py) ? layout.py : _limit.origin.y;
    piece->setPosition(x, y);
    // The tag carries the item id; save and removeItem read it back from the sprite.
    piece->setTag(layout.itemId);
    _placed.emplace_back(piece);
    layer->addChild(piece, depthOf(y));
}

void RoomEditor::removeItem() {
    if (!_selected) {
        return;
    }
    // Holds the piece until the end of the method, since the steps below drop the references held
    // by `_placed` and by its layer.
    const engine::RefPtr<engine::Sprite> piece(_selected);
    _touching = false;
    User::getInstance().getBag().retrunFromRoom(piece->getTag());
    _placed.erase(std::remove(_placed.begin(), _placed.end(), piece), _placed.end());
    piece->removeFromParent();
    {
        const ScopeLock lock(GlobalMutex());
        _selected = nullptr;
    }
    if (_loaded) {
        GameRecord::getInstance().UpdateDailyQuest(kArrangeDailyQuest, 1);
    }
}

void RoomEditor::save() {
    std::vector<ItemLayout>& layouts = _layouts ? *_layouts : GameRecord::getInstance().roomLayout;
    layouts.clear();
    for (const auto& piece : _placed) {
        layouts.push_back(ItemLayout{piece->getTag(), piece->getPositionX(), piece->getPositionY()});
    }
    // Unplaced entries move to the end: with A, B and C stored and B not drawable, the saved order
    // is A, C, B.
    layouts.insert(layouts.end(), _unplaced.begin(), _unplaced.end());
}

engine::Vec2 RoomEditor::clampToLimits(engine::Vec2 position, const engine::Size& size, bool onFloor) const {
    position.x = std::max(position.x, _limit.origin.x);
    position.y = std::max(position.y, _limit.origin.y);
    // The upper edges are applied after the lower ones and win when a piece does not fit. At x 600
    // a piece 50 wide moves to 570, but one 700 wide ends at -80, left of the default limit.
    if (position.x + size.width >= kRightEdge) {
        position.x = kRightEdge - size.width;
    }
    if (position.y + size.height >= kTopEdge) {
        position.y = kTopEdge - size.height;
    }
    if (onFloor) {
        // Overrides the height worked out above, so furniture can only slide sideways.
        position.y = _limit.origin.y;
    }
    return position;
}

} // namespace Koboru
