/*
 * Turns the dressing room into a shop: the grids list what the malls sell, and a fourth tab in
 * front shows ranked featured pieces in wide cells. The base init drives the building and reaches
 * the overrides here; this class then copies the worn ids into trial ids, adds the coin bar and
 * raises the featured tab. Featured cells have a map of their own, because one item can appear
 * both there and in its category grid. A mark for an item therefore has to be set through both
 * maps.
 */
#include "screens/InterstellarDressRoom.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "record/GameRecord.h"
#include "screens/DressRoomConstants.h"
#include "ui/Dialog.h"

#include <cstdio>

namespace Koboru {

// The shared cell holds this room's address. A copy of the shared pointer can outlive the room,
// and its holder can then test whether the room still exists.
InterstellarDressRoom::InterstellarDressRoom() : _self(std::make_shared<InterstellarDressRoom*>(this)) {}

// Every holder of the shared cell reads null from here on, rather than a stale address.
InterstellarDressRoom::~InterstellarDressRoom() {
    *_self = nullptr;
}

InterstellarDressRoom* InterstellarDressRoom::create() {
    auto* room = new InterstellarDressRoom();
    room->init();
    room->autorelease();
    return room;
}

bool InterstellarDressRoom::init() {
    if (!DressRoom::init()) {
        return false;
    }
    // The trial ids start as copies of the worn ones, so changing them leaves the record alone.
    // The base init must have run first, as it sets _record.
    _trialHat = _record->playerSkinHat;
    _trialNeck = _record->playerSkinNeck;
    _trialFoot = _record->playerSkinFoot;
    // A worn piece among the featured ones is marked there too, as trying one on marks it in both tabs.
    for (const int id : {_trialHat, _trialNeck, _trialFoot}) {
        UpdateClickStatus(getTopCell(id), true);
    }
    AddCoinBar();
    // The base init has just raised the hat panel; this puts the featured tab in front instead.
    UpdateViewOrder(dress_room::kTop);
    return true;
}

void InterstellarDressRoom::initBackground() {
    using namespace dress_room;
    engine::Sprite* background = FrameSprite(kMallBackground);
    background->setPosition(kBackgroundPosition);
    addChild(background, kBackgroundZ);
    engine::Sprite* cabin = FrameSprite(kMallCabin);
    cabin->setAnchorPoint(engine::Vec2::ZERO);
    cabin->setPosition(kMallCabinPosition);
    addChild(cabin, kBackgroundZ);
}

// The featured panel is built first, then the base adds hat, neck and foot through the same
// virtual steps.
void InterstellarDressRoom::initCategory() {
    AddTopScrollView();
    DressRoom::initCategory();
}

// List names are formed from the planet's word, for example "tapir-mall". The lists are joined in
// planet order, which the category grids keep.
std::vector<int> InterstellarDressRoom::getData() {
    std::vector<int> ids;
    for (const char* planet : dress_room::kMallPlanets) {
        const std::vector<int> list = ItemHelper::getitemList(std::string(planet) + dress_room::kMallSuffix);
        ids.insert(ids.end(), list.begin(), list.end());
    }
    return ids;
}

std::vector<int> InterstellarDressRoom::getTopData() const {
    return {dress_room::kTopItems.begin(), dress_room::kTopItems.end()};
}

void InterstellarDressRoom::addLeaveIcon() {
    // The base makes and places the button; the listener added below is meant to take over from
    // the one that calls Leave.
    DressRoom::addLeaveIcon();
    // Nothing is saved: purchases already are, and trying on never touches the record.
    _leaveButton->addClickEventListener([this](engine::Ref*) { Finish(); });
}

// The featured tab takes the top slot, so each clothes tab sits one slot lower than at home: hat
// moves from 225.5 to 173.5. Type code 0 goes with the featured tab because its ids come from
// getTopData and are not filtered by type.
DressRoom::CategorySetting InterstellarDressRoom::AddScrollViewIconSetting(const std::string& category) {
    using namespace dress_room;
    if (category == kTop) {
        return {{kTabX, kTabY[0]}, kRedTab, kTopIcon, 0};
    }
    if (category == kHat) {
        return {{kTabX, kTabY[1]}, kBlueTab, kHatIcon, item_type::kClothesHat};
    }
    if (category == kNeck) {
        return {{kTabX, kTabY[2]}, kYellowTab, kNeckIcon, item_type::kClothesNeck};
    }
    if (category == kFoot) {
        return {{kTabX, kTabY[3]}, kOrangeTab, kFootIcon, item_type::kClothesFoot};
    }
    return {};
}

void InterstellarDressRoom::UpdateViewOrder(const std::string& category) {
    // The top panel is one of the remembered panels, so the room's ordering covers it.
    DressRoom::UpdateViewOrder(category);
}

// The cell's tag must already hold the item id, since the owned count is looked up by it; MakeCell
// sets it.
void InterstellarDressRoom::AddOwnedMark(engine::Node* cell, const engine::Vec2& position, const engine::Vec2& anchor) {
    using namespace dress_room;
    engine::Sprite* owned = FrameSprite(kOwnedImage);
    owned->setAnchorPoint(anchor);
    owned->setPosition(position);
    owned->setName(kOwnedName);
    engine::Label* text = engine::Label::createWithTTF(LanguageHelper::getString(kOwnedKey), kFontFile, kOwnedFontSize);
    text->setColor(kOwnedColor);
    text->setPosition(kOwnedTextPosition);
    owned->addChild(text);
    // The mark is created even for a piece not owned and merely hidden, so it can be found by name
    // and shown later without rebuilding the cell.
    owned->setVisible(GameRecord::getInstance().GetItemCount(cell->getTag()) != 0);
    cell->addChild(owned, kOwnedZ);
}

bool InterstellarDressRoom::isMarkedOwned(const engine::Node* cell) {
    const engine::Node* owned = cell ? cell->getChildByName(dress_room::kOwnedName) : nullptr;
    return owned && owned->isVisible();
}

engine::ui::Button* InterstellarDressRoom::getItemComp(int itemId, const engine::Vec2& position) {
    using namespace dress_room;
    engine::ui::Button* cell = MakeCell(itemId, kCellSize, kCellPictureBox, kCellPicturePosition);
    cell->setPosition(position);
    AddOwnedMark(cell, kCellOwnedPosition, engine::Vec2::ANCHOR_MIDDLE);
    // The listener belongs to the button it captures, so the pointer is valid whenever a tap fires
    // it.
    cell->addClickEventListener([this, cell](engine::Ref*) { ShowDressViewDialog(cell); });
    _cells[itemId] = cell;
    return cell;
}

// The ten featured pieces give 10 / 2 = 5 rows and a height of 94 * 5 = 470. Below eight ids the
// height is fixed at three rows, 282.
float InterstellarDressRoom::TopGridHeight(int count) {
    using namespace dress_room;
    const int rows = count < kTopFewItems ? kTopMinRows : count / kTopColumns;
    return kTopRowPitch * static_cast<float>(rows);
}

// Rows are measured down from the container's top. With ten ids, k = 3 is column 1, row 1: x = 2 +
// 149 = 151 and y = 470 - 79 - 94 = 297; the last row lands at y = 15.
engine::Vec2 InterstellarDressRoom::TopGridPosition(int count, int k) {
    using namespace dress_room;
    return {kTopGridLeft + kTopColumnPitch * static_cast<float>(k % kTopColumns),
            TopGridHeight(count) - kTopCellDrop - kTopRowPitch * static_cast<float>(k / kTopColumns)};
}

void InterstellarDressRoom::AddTopScrollView() {
    engine::ui::ScrollView* scrollView = AddPanel(dress_room::kTop, dress_room::kTopScrollSize);
    const std::vector<int> ids = getTopData();
    const int n = static_cast<int>(ids.size());
    scrollView->setInnerContainerSize(engine::Size{dress_room::kGridWidth, TopGridHeight(n)});
    for (int k = 0; k < n; ++k) {
        // The rank is the place in the list plus one, so reordering kTopItems renumbers the
        // badges.
        scrollView->addChild(getTopItemComp(ids[k], TopGridPosition(n, k), k + 1));
    }
}

engine::ui::Button* InterstellarDressRoom::getTopItemComp(int itemId, const engine::Vec2& position, int rank) {
    using namespace dress_room;
    engine::ui::Button* cell = MakeCell(itemId, kTopCellSize, kTopPictureBox, kTopPicturePosition);
    cell->setPosition(position);
    AddOwnedMark(cell, kTopOwnedPosition, engine::Vec2::ZERO);
    engine::Sprite* badge = FrameSprite(kRankBadge);
    badge->setAnchorPoint(engine::Vec2::ZERO);
    badge->setPosition(kRankBadgePosition);
    cell->addChild(badge);
    char text[16];
    // The longest label for the ten ranks, "NO.10", fits the buffer easily; snprintf would cut a
    // longer one short rather than overrun it.
    std::snprintf(text, sizeof text, kRankFormat, rank);
    engine::Label* label = engine::Label::createWithTTF(text, kFontFile, kRankFontSize);
    label->setColor(kTextColor);
    label->setPosition(kRankPosition);
    cell->addChild(label);
    cell->addClickEventListener([this, cell](engine::Ref*) { ShowDressViewDialog(cell); });
    _topCells[itemId] = cell;
    return cell;
}

void InterstellarDressRoom::AddCoinBar() {
    using namespace dress_room;
    engine::Node* bar = engine::Node::create();
    bar->setAnchorPoint(engine::Vec2::ZERO);
    bar->setPosition(kCoinBarPosition);
    engine::Sprite* background = FrameSprite(kCoinBarImage);
    background->setAnchorPoint(engine::Vec2::ZERO);
    bar->addChild(background, 0);
    _plusButton = engine::ui::Button::create(kPlusImage, {}, {}, engine::ui::TextureResType::PLIST);
    _plusButton->setAnchorPoint(engine::Vec2::ZERO);
    _plusButton->setPosition(kPlusPosition);
    _plusButton->addClickEventListener([this](engine::Ref*) { ShowVideoMoneyDialog(); });
    bar->addChild(_plusButton, 1);
    _coinLabel = engine::Label::createWithTTF("", kFontFile, kCoinFontSize);
    // Anchored at its top right corner, the amount grows to the left as it gains digits and stays
    // clear of the plus button.
    _coinLabel->setAnchorPoint(engine::Vec2{1, 1});
    _coinLabel->setPosition(kCoinLabelPosition);
    _coinLabel->setColor(kTextColor);
    bar->addChild(_coinLabel, 1);
    RefreshCoinLabel();
    addChild(bar, kCoinBarZ);
}

// The label does not follow the record by itself, so this has to be called after the money
// changes. Before the bar is built it does nothing.
void InterstellarDressRoom::RefreshCoinLabel() {
    if (_coinLabel) {
        _coinLabel->setString(std::to_string(GameRecord::getInstance().GetMoney()));
    }
}

// Gives null for an id that is not featured, which UpdateClickStatus accepts.
engine::ui::Button* InterstellarDressRoom::getTopCell(int itemId) const {
    const auto found = _topCells.find(itemId);
    return found == _topCells.end() ? nullptr : found->second;
}

} // namespace Koboru
