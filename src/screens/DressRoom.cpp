/*
 * Builds a full-screen wardrobe on top of the game record: background, cat, a panel per clothes
 * category, then the marks on the worn pieces. Construction goes through virtual steps, so a
 * derived room can swap its data, tabs or cells while init keeps the order. For a clothes
 * category, the ids from getData are filtered by type code, laid out in a grid and turned into
 * buttons remembered by item id. A tap writes the id straight into the record and moves the worn
 * mark by looking cells up in that map. Leaving ends in Finish, which takes effect once per room.
 */
#include "screens/DressRoom.h"

#include "data/ItemHelper.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "record/User.h"
#include "screens/DressRoomConstants.h"
#include "ui/Dialog.h"

#include <algorithm>

namespace Koboru {

// The virtual building steps run from init, once the constructor is done, because a virtual call
// inside a constructor would not reach a derived override. The room comes back autoreleased, so
// the caller has to add it to a parent or retain it.
DressRoom* DressRoom::create() {
    auto* room = new DressRoom();
    room->init();
    room->autorelease();
    return room;
}

bool DressRoom::init() {
    if (!Layer::init()) {
        return false;
    }
    using namespace dress_room;
    initBackground();
    // Set before any cell is built or marked: the worn ids below are read through this pointer,
    // and a derived init uses it as well.
    _record = &GameRecord::getInstance();

    _skeleton = engine::SkeletonNode::createWithJsonFile(CatSkeleton::kJsonFile, CatSkeleton::kAtlasFile,
                                                         CatSkeleton::kLoadScale);
    _skeleton->setToSetupPose();
    _skeleton->setTimeScale(kCatTimeScale);
    _skeleton->setScale(kCatScale);
    _skeleton->setAnimation(0, kCatAnimation, true);
    SkeletonOperation::getInstance().SetCurrentSkin(_skeleton);
    _skeleton->setPosition(kCatPosition);
    _skeleton->setAnchorPoint(engine::Vec2::ZERO);
    addChild(_skeleton, kBackgroundZ);

    // The room is full-screen: nothing under it hears a touch.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // Drops any callback set so far, so setFinishCallBack has to come after init, as it does for a
    // room obtained from create.
    _finishCallBack = nullptr;
    initCategory();
    addLeaveIcon();
    // Panels must exist before one can be raised, and cells before they can be marked, so both
    // steps follow initCategory.
    UpdateViewOrder(kHat);
    // A worn id need not have a cell, since the grids show just what getData returns. getCell then
    // gives null, which UpdateClickStatus ignores.
    for (const int id : {_record->playerSkinHat, _record->playerSkinNeck, _record->playerSkinFoot}) {
        UpdateClickStatus(getCell(id), true);
    }
    return true;
}

void DressRoom::initBackground() {
    using namespace dress_room;
    engine::Sprite* background = FrameSprite(kRoomBackground);
    background->setPosition(kBackgroundPosition);
    addChild(background, kBackgroundZ);
    engine::Sprite* catwalk = FrameSprite(kRoomCatwalk);
    catwalk->setAnchorPoint(engine::Vec2::ZERO);
    catwalk->setPosition(kRoomCatwalkPosition);
    addChild(catwalk, kBackgroundZ);
}

void DressRoom::initCategory() {
    for (const char* category : dress_room::kCategories) {
        AddScrollView(category);
    }
}

// The starting clothes go in first and so lead their grids. Bag items of any type may follow;
// AddScrollView picks out the ones that belong to its category.
std::vector<int> DressRoom::getData() {
    std::vector<int> ids(dress_room::kDefaultItems.begin(), dress_room::kDefaultItems.end());
    for (const Item& item : User::getInstance().getItemList()) {
        // A piece is listed while at least one copy is free: with count 2 and usedInRoom 2 the
        // difference is 0 and it stays out.
        if (item.count - item.usedInRoom > 0) {
            ids.push_back(item.itemId);
        }
    }
    return ids;
}

void DressRoom::addLeaveIcon() {
    using namespace dress_room;
    _leaveButton = engine::ui::Button::create(kLeaveImage, {}, {}, engine::ui::TextureResType::PLIST);
    _leaveButton->setAnchorPoint(engine::Vec2::ZERO);
    _leaveButton->setPosition(kLeavePosition);
    _leaveButton->addClickEventListener([this](engine::Ref*) { Leave(); });
    addChild(_leaveButton, kLeaveZ);
}

// Tabs sit 52 units apart from the top down: hat at 225.5, neck at 173.5, foot at 121.5. An
// unknown category gets empty names and type code 0.
DressRoom::CategorySetting DressRoom::AddScrollViewIconSetting(const std::string& category) {
    using namespace dress_room;
    if (category == kHat) {
        return {{kTabX, kTabY[0]}, kRedTab, kHatIcon, item_type::kClothesHat};
    }
    if (category == kNeck) {
        return {{kTabX, kTabY[1]}, kBlueTab, kNeckIcon, item_type::kClothesNeck};
    }
    if (category == kFoot) {
        return {{kTabX, kTabY[2]}, kYellowTab, kFootIcon, item_type::kClothesFoot};
    }
    return {};
}

// All panels go back before one is raised, so no two are ever in front together. A name without a
// panel leaves them all at the back level.
void DressRoom::UpdateViewOrder(const std::string& category) {
    for (const auto& [name, panel] : _panels) {
        panel->setLocalZOrder(dress_room::kPanelZ);
    }
    if (engine::Scale9Sprite* panel = getPanel(category)) {
        panel->setLocalZOrder(dress_room::kFrontPanelZ);
    }
}

// The cell's image is the only place the mark is kept; isMarkedWorn reads it back from there.
void DressRoom::UpdateClickStatus(engine::ui::Button* button, bool worn) {
    if (!button) {
        return;
    }
    button->loadTextureNormal(worn ? dress_room::kWornCellImage : dress_room::kCellImage,
                              engine::ui::TextureResType::PLIST);
}

bool DressRoom::isMarkedWorn(const engine::ui::Button* cell) {
    if (!cell || !cell->getRendererNormal()) {
        return false;
    }
    // Compares frame pointers, which works because the button and this lookup both take the frame
    // from the shared cache. If the worn frame is not loaded, no cell counts as marked.
    const engine::SpriteFrame* worn =
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName(dress_room::kWornCellImage);
    return worn && cell->getRendererNormal()->getSpriteFrame() == worn;
}

engine::ui::ScrollView* DressRoom::AddPanel(const std::string& category, const engine::Size& scrollSize) {
    using namespace dress_room;
    const CategorySetting setting = AddScrollViewIconSetting(category);
    engine::Scale9Sprite* panel = engine::Scale9Sprite::createWithSpriteFrameName(kPanelImage, kCapInsets);
    // An empty panel stands in when the frame is absent, so the tab and scroll view still have a
    // parent.
    if (!panel) {
        panel = engine::Scale9Sprite::create();
    }
    panel->setContentSize(kPanelSize);
    panel->setAnchorPoint(engine::Vec2::ZERO);
    panel->setPosition(kPanelPosition);
    addChild(panel, kPanelZ);
    _panels[category] = panel;

    engine::ui::Button* tab =
        engine::ui::Button::create(setting.tabBackground, {}, {}, engine::ui::TextureResType::PLIST);
    tab->setAnchorPoint(engine::Vec2::ZERO);
    tab->setPosition(setting.tabPosition);
    engine::Sprite* icon = FrameSprite(setting.tabIcon.c_str());
    icon->setAnchorPoint(engine::Vec2::ZERO);
    icon->setPosition(kTabIconPosition);
    tab->addChild(icon);
    // The category is captured by value because the reference parameter may be gone by the time
    // the tab is tapped.
    tab->addClickEventListener([this, category](engine::Ref*) { UpdateViewOrder(category); });
    panel->addChild(tab, kTabZ);

    engine::ui::ScrollView* scrollView = engine::ui::ScrollView::create();
    scrollView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    scrollView->setScrollBarEnabled(true);
    scrollView->setAnchorPoint(engine::Vec2::ZERO);
    scrollView->setPosition(kScrollPosition);
    scrollView->setContentSize(scrollSize);
    panel->addChild(scrollView);
    _scrollViews[category] = scrollView;
    return scrollView;
}

// Runs getData afresh for its category and keeps the ids whose item type matches the tab's type
// code, in their original order.
void DressRoom::AddScrollView(const std::string& category) {
    engine::ui::ScrollView* scrollView = AddPanel(category, dress_room::kScrollSize);
    const int typeCode = AddScrollViewIconSetting(category).typeCode;
    std::vector<int> ids;
    for (const int id : getData()) {
        if (ItemHelper::getItemSetting(std::to_string(id)).item_type == typeCode) {
            ids.push_back(id);
        }
    }
    AddItemContent(scrollView, ids);
}

// Below 16 ids the height is fixed at 75 * 3 + 85 = 310, so a short list still fills the view.
// With 17 ids, 17 / 4 gives 4 and the height is 75 * 4 + 85 = 385.
float DressRoom::GridHeight(int count) {
    using namespace dress_room;
    const int rows = count < kFewItems ? kMinRows : count / kColumns;
    return kCellPitch * static_cast<float>(rows) + kGridExtra;
}

// The y axis points up, so the first row gets the largest y and later rows step down by 75. For 17
// ids, k = 5 is column 1, row 1: x = 2 + 73.5 = 75.5 and y = 300 + 15 - 75 = 240. The row count
// must be worked out as in GridHeight, or cells and container drift apart.
engine::Vec2 DressRoom::GridPosition(int count, int k) {
    using namespace dress_room;
    const int rows = count < kFewItems ? kMinRows : count / kColumns;
    return {kGridLeft + kColumnPitch * static_cast<float>(k % kColumns),
            kCellPitch * static_cast<float>(rows) + kGridBottom - kCellPitch * static_cast<float>(k / kColumns)};
}

void DressRoom::AddItemContent(engine::ui::ScrollView* scrollView, const std::vector<int>& ids) {
    const int n = static_cast<int>(ids.size());
    scrollView->setInnerContainerSize(engine::Size{dress_room::kGridWidth, GridHeight(n)});
    for (int k = 0; k < n; ++k) {
        scrollView->addChild(getItemComp(ids[k], GridPosition(n, k)));
    }
}

engine::Sprite* DressRoom::FrameSprite(const char* name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : engine::Sprite::create();
}

engine::ui::Button* DressRoom::MakeCell(int itemId, const engine::Size& size, float pictureBox,
                                        const engine::Vec2& picturePosition) {
    using namespace dress_room;
    engine::ui::Button* cell = engine::ui::Button::create();
    cell->setScale9Enabled(true);
    cell->setCapInsets(kCapInsets);
    cell->loadTextureNormal(kCellImage, engine::ui::TextureResType::PLIST);
    cell->setContentSize(size);
    cell->setAnchorPoint(engine::Vec2::ZERO);
    // The tag carries the item id, so code that is handed just the cell can still tell which piece
    // it shows.
    cell->setTag(itemId);
    const ItemSetting setting = ItemHelper::getItemSetting(std::to_string(itemId));
    if (!setting.picture.empty()) {
        engine::Sprite* picture = engine::Sprite::create();
        Dialog::showFitted(picture, setting.picture, engine::Size{pictureBox, pictureBox});
        picture->setPosition(picturePosition);
        cell->addChild(picture);
    }
    return cell;
}

engine::ui::Button* DressRoom::getItemComp(int itemId, const engine::Vec2& position) {
    using namespace dress_room;
    engine::ui::Button* cell = MakeCell(itemId, kCellSize, kCellPictureBox, kCellPicturePosition);
    cell->setPosition(position);
    cell->addClickEventListener([this, itemId](engine::Ref*) { PutOn(itemId); });
    // Marks are moved by id through this map. If an id is built twice, the later cell replaces the
    // earlier one here.
    _cells[itemId] = cell;
    return cell;
}

// Returns a pointer to the caller's own variable, so one lookup serves both to read the old id and
// to store the new one.
int* DressRoom::PlaceOf(int& hat, int& neck, int& foot, int typeCode) {
    switch (typeCode) {
    case item_type::kClothesHat:
        return &hat;
    case item_type::kClothesNeck:
        return &neck;
    case item_type::kClothesFoot:
        return &foot;
    default:
        return nullptr;
    }
}

// Each tap adds 1 to the dressing quest, even a tap on the piece already worn.
void DressRoom::PutOn(int itemId) {
    _record->UpdateDailyQuest(dress_room::kDailyQuestDress, 1);
    SkeletonOperation::getInstance().SetItemID(_skeleton, itemId);
    const int typeCode = ItemHelper::getItemSetting(std::to_string(itemId)).item_type;
    if (int* worn = PlaceOf(_record->playerSkinHat, _record->playerSkinNeck, _record->playerSkinFoot, typeCode)) {
        // The old cell is unmarked before its id is overwritten and before the new cell is marked.
        // When the worn piece is tapped again both are the same cell, and this order leaves it
        // marked.
        UpdateClickStatus(getCell(*worn), false);
        *worn = itemId;
    }
    UpdateClickStatus(getCell(itemId), true);
}

void DressRoom::Leave() {
    // A tap that arrives after the room has finished does nothing.
    if (_finished) {
        return;
    }
    {
        RecordBatch batch;
        _record->SaveMiscRecord();
        _record->SaveTimeRecord();
    }
    Finish();
}

void DressRoom::Finish() {
    if (_finished) {
        return;
    }
    // Set before the callback runs, so a callback that calls Finish again returns at once instead
    // of recursing.
    _finished = true;
    // Holds a reference until the function returns: the callback may detach the room, and
    // removeFromParent may drop the last other reference.
    const engine::RefPtr<DressRoom> self(this);
    if (_finishCallBack) {
        // Calls a copy, so a callback that sets a new finish callback does not destroy the
        // function being executed.
        const CallBack finish = _finishCallBack;
        finish(this);
    }
    removeFromParent();
}

engine::ui::Button* DressRoom::getCell(int itemId) const {
    const auto found = _cells.find(itemId);
    return found == _cells.end() ? nullptr : found->second;
}

engine::Scale9Sprite* DressRoom::getPanel(const std::string& category) const {
    const auto found = _panels.find(category);
    return found == _panels.end() ? nullptr : found->second;
}

engine::ui::ScrollView* DressRoom::getScrollView(const std::string& category) const {
    const auto found = _scrollViews.find(category);
    return found == _scrollViews.end() ? nullptr : found->second;
}

} // namespace Koboru
