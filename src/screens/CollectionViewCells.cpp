// The collection book's grids, cells and cards.
#include "screens/CollectionView.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "data/VisitHelper.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "screens/CollectionInfo.h"
#include "ui/Dialog.h"
#include "ui/Shader.h"

#include <cstdio>

namespace Koboru {

namespace {

// A cell of the book's look; its picture and name are added by the caller.
engine::ui::Button* makeCell(const engine::Size& size, const engine::Vec2& position) {
    using namespace collection_book;
    engine::ui::Button* cell = engine::ui::Button::create();
    // Nine-part scaling lets one frame picture serve both the 80 by 80 item cells and the 100 by
    // 105 visit cells: the borders outside the cap insets keep their size and the middle
    // stretches.
    cell->setScale9Enabled(true);
    cell->setCapInsets(kCapInsets);
    cell->loadTextureNormal(kCellImage, engine::ui::TextureResType::PLIST);
    cell->setContentSize(size);
    cell->setAnchorPoint(engine::Vec2::ZERO);
    cell->setPosition(position);
    return cell;
}

// The entry's picture fitted to the box, black while the entry is not earned; null without a known frame.
engine::Sprite* makePicture(const std::string& frameName, const engine::Size& box, bool black) {
    // An empty name is answered here without a frame lookup. Callers have to expect null and then
    // leave the cell without a picture.
    engine::Sprite* picture = frameName.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frameName);
    if (!picture) {
        return nullptr;
    }
    Dialog::showFitted(picture, frameName, box);
    if (black) {
        // The silhouette is a drawing effect on this one sprite, so the same frame can show in
        // colour elsewhere.
        picture->setGLProgramState(Shader::getBlackProgramState());
    }
    return picture;
}

} // namespace

void CollectionView::AddItemContent(engine::ui::ScrollView* scrollView) {
    ItemHelper helper;
    // The page key travels with the ids: it decides which counters the cells raise and which
    // detail lines their cards get.
    AddDefulatContentLayout(scrollView, ItemHelper::getitemList(collection_book::kItemList),
                            collection_book::kItemPage);
}

void CollectionView::AddClothContent(engine::ui::ScrollView* scrollView) {
    ItemHelper helper;
    AddDefulatContentLayout(scrollView, ItemHelper::getitemList(collection_book::kClothList),
                            collection_book::kClothPage);
}

void CollectionView::AddDefulatContentLayout(engine::ui::ScrollView* scrollView, const std::vector<int>& ids,
                                             const std::string& pageKey) {
    using namespace collection_book;
    const int n = static_cast<int>(ids.size());
    // This is how many pitches the first row stands above the lowest place in the grid, not simply
    // the number of rows. With 14 entries it is 14 / 4 = 3: the first row's bottom is at 85 * 3 +
    // 8 = 263 and the last two entries, in row 3, land at 8. Below 12 entries the fixed 2 leaves
    // room for three rows, at 178, 93 and 8.
    const int rows = n < kItemFewEntries ? kItemMinRows : n / kItemColumns;
    // For 14 entries the inner height is 85 * 3 + 93 = 348, which leaves 5 units above the first
    // row's top at 263 + 80 = 343. An empty list still gets a height of 263.
    scrollView->setInnerContainerSize(engine::Size{kScrollSize.width, kItemPitch * rows + kItemGridExtra});
    for (int k = 0; k < n; ++k) {
        // Entries fill from the left and from the top, while y grows upwards, so the row is
        // subtracted. With 14 entries, k = 6 is column 2 of row 1: x = 21.5 + 170 = 191.5 and y =
        // 263 - 85 = 178.
        const engine::Vec2 position{kItemGridLeft + kItemPitch * (k % kItemColumns),
                                    kItemPitch * rows + kItemGridBottom - kItemPitch * (k / kItemColumns)};
        scrollView->addChild(getItemComp(ids[k], position, pageKey));
    }
}

void CollectionView::AddVisitContent(engine::ui::ScrollView* scrollView) {
    using namespace collection_book;
    VisitHelper helper;
    const std::vector<std::string> visits = VisitHelper::getVisitList();
    const int n = static_cast<int>(visits.size());
    // As on the item grid, this is the height of the first row in pitches. Anything under 2
    // becomes 1, so 0 to 5 visits share a grid with room for two rows, at 125.5 and 8.
    int rows = n / kVisitColumns;
    if (rows < kVisitRaiseBelow) {
        rows = kVisitMinRows;
    }
    // One more pitch than the first row's offset makes room for that row itself. For 8 visits,
    // rows is 2 and the height is 8 + 117.5 * 3 = 360.5; the first row starts at 243 and the last
    // visit, k = 7, lands at x = 139, y = 8.
    scrollView->setInnerContainerSize(engine::Size{kScrollSize.width, kVisitGridBottom + kVisitPitch * (rows + 1)});
    for (int k = 0; k < n; ++k) {
        const engine::Vec2 position{kVisitGridLeft + kVisitPitch * (k % kVisitColumns),
                                    kVisitGridBottom + kVisitPitch * (rows - k / kVisitColumns)};
        scrollView->addChild(getVisitComp(visits[k], position));
    }
}

engine::Node* CollectionView::getItemComp(int itemId, const engine::Vec2& position, const std::string& pageKey) {
    using namespace collection_book;
    engine::ui::Button* cell = makeCell(kItemCellSize, position);
    // The id is kept as the tag, so a cell can be told apart by its item.
    cell->setTag(itemId);

    // This is the cell's own copy, so overwriting the name and description below leaves the
    // settings of other cells alone.
    ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    // Item 7 is tested with the condition "S:Item7:1".
    const bool earned = Util::CheckCondition(kEarnedPrefix + std::to_string(itemId) + kEarnedSuffix);
    count(pageKey, earned);
    if (!earned) {
        // Only the name and description are hidden. The other fields stay as they are, so the card
        // of an unearned item still lists its origin, its value and how to get it.
        item.name = kUnknownText;
        item.desc = kUnknownText;
    }
    if (engine::Sprite* picture = makePicture(item.picture, engine::Size{kItemPictureBox, kItemPictureBox}, !earned)) {
        picture->setPosition(kItemPicturePosition);
        cell->addChild(picture);
    }
    engine::Label* name = Dialog::makeLabel(item.name, kItemNameFontSize);
    name->setDimensions(kItemNameSize.width, kItemNameSize.height);
    name->setMaxLineWidth(kItemNameWrap);
    name->setPosition(kItemNamePosition);
    cell->addChild(name);

    // The handler holds the item and the earned state by value, as found when the cell was made. A
    // change of state while the book is open shows in neither the cell nor its card until the book
    // is built again.
    cell->addClickEventListener([this, item, earned, pageKey](engine::Ref*) { OpenItemInfo(item, !earned, pageKey); });
    return cell;
}

engine::Node* CollectionView::getVisitComp(const std::string& visitId, const engine::Vec2& position) {
    using namespace collection_book;
    engine::ui::Button* cell = makeCell(kVisitCellSize, position);
    // Visit ids are strings, so they are kept as the node's name rather than as a tag.
    cell->setName(visitId);

    VisitSetting visit = VisitHelper::getVisitSetting(visitId);
    // Unlike an item, whose condition is built from its id, a visit brings its own condition in
    // its setting.
    const bool earned = Util::CheckCondition(visit.collection_condition);
    count(kVisitPage, earned);
    if (!earned) {
        visit.name = kUnknownText;
        visit.desc = kUnknownText;
    }
    if (engine::Sprite* picture = makePicture(visit.picture, kVisitPictureBox, !earned)) {
        picture->setPosition(kVisitPicturePosition);
        cell->addChild(picture);
    }
    engine::Label* name = Dialog::makeLabel(visit.name, kVisitNameFontSize);
    name->setPosition(kVisitNamePosition);
    cell->addChild(name);

    cell->addClickEventListener([this, visit, earned](engine::Ref*) { OpenVisitInfo(visit, !earned); });
    return cell;
}

void CollectionView::OpenItemInfo(const ItemSetting& item, bool masked, const std::string& pageKey) {
    CollectionInfo* info = CollectionInfo::create();
    // Type and mask state come first because placing the picture reads both, and the description
    // reads the mask state. Set afterwards, they would leave the picture unscaled and in colour.
    info->setType(collection_card::kTypeItem);
    info->setMaskDetail(masked);
    info->setSpriteFrameName(item.picture);
    info->setName(item.name);
    info->setDescribe(item.desc);
    for (const std::string& line : ItemDetails(item, pageKey)) {
        info->AddDetail(line);
    }
    // The card joins the book only once it is filled, above both page z orders.
    ShowInfo(info);
}

void CollectionView::OpenVisitInfo(const VisitSetting& visit, bool masked) {
    CollectionInfo* info = CollectionInfo::create();
    info->setType(collection_card::kTypeVisit);
    info->setMaskDetail(masked);
    info->setSpriteFrameName(visit.picture);
    info->setName(visit.name);
    info->setDescribe(visit.desc);
    // A visit without conditions gives no lines, and the card then ends with its description.
    for (const std::string& line : VisitDetails(visit)) {
        info->AddDetail(line);
    }
    ShowInfo(info);
}

std::vector<std::string> CollectionView::ItemDetails(const ItemSetting& item, const std::string& pageKey) {
    using namespace collection_book;
    const auto text = [](const std::string& key) { return LanguageHelper::getString(key); };
    // The punctuation has a built-in fallback for a text table without these keys; the other texts
    // are looked up by key alone.
    const std::string colon = LanguageHelper::getString(kColonKey, kColon);
    const std::string separator = LanguageHelper::getString(kSeparatorKey, kSeparator);
    std::vector<std::string> lines;

    // The region is itself used as a text key. It is not consulted for a mall item, which has a
    // fixed origin text.
    const std::string origin = item.sell_location == kSellMall ? text(kPlanetFromMallKey) : text(item.region);
    lines.push_back(text(kPlanetInfoKey) + colon + origin);

    // A value of 0 counts as having none and shows as a dash.
    lines.push_back(text(kValueKey) + colon + (item.value != 0 ? std::to_string(item.value) : kNoValueText));

    // The selling place completes the key: "craft" looks up "item_get_from_craft".
    std::string from = text(kGetFromPrefix + item.sell_location);
    if (pageKey == kClothPage) {
        // Clothes add what they cost, taken from a different field for each selling place. Any
        // other place adds nothing to the text.
        if (item.sell_location == kSellMall) {
            from += Util::GetConditionString(item.material_mall, separator, true);
        } else if (item.sell_location == kSellCraft) {
            from += Util::GetConditionString(item.material, separator, true);
        }
    } else if (pageKey == kItemPage) {
        // A level drop is a further source beside the selling place, so it is joined on with the
        // separator.
        if (item.is_drop_from_level) {
            from += separator + text(kGetFromLevelKey);
        }
    } else {
        // A key of neither page gives just the origin and value lines.
        return lines;
    }
    lines.push_back(text(kGetInfoKey) + colon + from);
    return lines;
}

std::vector<std::string> CollectionView::VisitDetails(const VisitSetting& visit) {
    using namespace collection_book;
    const std::string colon = LanguageHelper::getString(kColonKey, kColon);
    const std::string separator = LanguageHelper::getString(kSeparatorKey, kSeparator);
    std::vector<std::string> lines;
    // Goes through the three fields in order, by pointer to avoid copying the strings. Empty ones
    // are skipped without leaving a gap: with only the first and third set, the result has two
    // lines, and the card places them directly under each other.
    for (const std::string* condition : {&visit.visit_1, &visit.visit_2, &visit.visit_3}) {
        if (!condition->empty()) {
            lines.push_back(LanguageHelper::getString(kVisitConditionKey) + colon +
                            Util::GetConditionString(*condition, separator, true));
        }
    }
    return lines;
}

} // namespace Koboru
