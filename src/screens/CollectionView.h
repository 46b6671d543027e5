#pragma once

#include "data/ItemSetting.h"
#include "data/VisitSetting.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Sprite;
namespace ui {
class Button;
class ScrollView;
} // namespace ui
} // namespace engine

namespace Koboru {

class CollectionInfo;

// Pages, layout and texts of the collection book (design units; positions in a page's panel and grid are from
// their bottom-left corner).
namespace collection_book {
constexpr const char* kVisitPage = "visit";
constexpr const char* kItemPage = "item";
constexpr const char* kClothPage = "Cloth";

struct Page {
    const char* key;
    const char* labelKey; // text key of the tab's title
    const char* tabImage;
    engine::Vec2 tabPosition; // in the page's panel
};
inline constexpr std::array<Page, 3> kPages{{
    {kVisitPage, "visit", "collection-book-red.png", {-31, 225.5f}},
    {kItemPage, "item", "collection-book-blue.png", {-31, 173.5f}},
    {kClothPage, "cloth", "collection-book-yellow.png", {-31, 121.5f}},
}};
// The order the pages are built in; the visit page is then brought to the front.
inline constexpr std::array<const char*, 3> kBuildOrder{kItemPage, kVisitPage, kClothPage};
constexpr const char* kFrontPage = kVisitPage;

// Counter keys are the page key followed by one of these.
constexpr const char* kCountSuffix = "count";
constexpr const char* kTotalSuffix = "total";
constexpr const char* kItemList = "collection-item";
constexpr const char* kClothList = "collection-cloth";

constexpr const char* kPanelImage = "collection-book-bg.png";
inline constexpr engine::Vec2 kPanelPosition{103.5f, 17.5f};
inline constexpr engine::Vec2 kScrollPosition{60.5f, 12.5f};
inline constexpr engine::Size kScrollSize{378, 255.5f};
constexpr const char* kTabCountFormat = "\n(%d/%d)"; // earned, total
constexpr float kTabFontSize = 12.5f;
// The tab pictures of the pack, wide enough for a name over its widest counts ("(64/64)"); the title is centred on
// the tab. The panel picture leaves its left strip clear where the tabs stand out of the book.
inline constexpr engine::Size kTabSize{52, 48};

constexpr const char* kCellImage = "frame-light.png";
inline constexpr engine::Rect kCapInsets{15, 15, 150, 150};
constexpr const char* kUnknownText = "???";
// An item or a piece of clothing is earned once it was ever obtained.
constexpr const char* kEarnedPrefix = "S:Item";
constexpr const char* kEarnedSuffix = ":1";

// Items and clothes: four columns; fewer than kItemFewEntries entries still get kItemMinRows rows.
constexpr int kItemColumns = 4;
constexpr int kItemFewEntries = 12;
constexpr int kItemMinRows = 2;
constexpr float kItemPitch = 85.0f;
constexpr float kItemGridLeft = 21.5f;
constexpr float kItemGridBottom = 8.0f;
constexpr float kItemGridExtra = 93.0f; // inner height beyond the rows
inline constexpr engine::Size kItemCellSize{80, 80};
constexpr float kItemPictureBox = 40.0f;
inline constexpr engine::Vec2 kItemPicturePosition{40, 50};
constexpr float kItemNameFontSize = 7.5f;
inline constexpr engine::Vec2 kItemNamePosition{40, 18};
inline constexpr engine::Size kItemNameSize{56, 19};
constexpr float kItemNameWrap = 56.0f;

// Visits: three columns; a row figure below kVisitRaiseBelow becomes kVisitMinRows.
constexpr int kVisitColumns = 3;
constexpr int kVisitRaiseBelow = 2;
constexpr int kVisitMinRows = 1;
constexpr float kVisitPitch = 117.5f;
constexpr float kVisitGridLeft = 21.5f;
constexpr float kVisitGridBottom = 8.0f;
inline constexpr engine::Size kVisitCellSize{100, 105};
inline constexpr engine::Size kVisitPictureBox{80, 62.5f};
inline constexpr engine::Vec2 kVisitPicturePosition{50, 62.5f};
constexpr float kVisitNameFontSize = 12.5f;
inline constexpr engine::Vec2 kVisitNamePosition{50, 15};

// The card's detail lines. The full-width colon and the ideographic comma are the game's own punctuation, and
// the texts the table falls back to; the table's texts are the language's own.
constexpr const char* kColonKey = "detail_colon";
constexpr const char* kColon = "：";
constexpr const char* kSeparatorKey = "list_separator";
constexpr const char* kSeparator = "、";
constexpr const char* kPlanetInfoKey = "item_planet_info";
constexpr const char* kPlanetFromMallKey = "item_planet_from_mall";
constexpr const char* kValueKey = "item_value";
constexpr const char* kNoValueText = " - ";
constexpr const char* kGetInfoKey = "item_get_info";
constexpr const char* kGetFromPrefix = "item_get_from_"; // + sell_location
constexpr const char* kGetFromLevelKey = "item_get_from_level";
constexpr const char* kVisitConditionKey = "visit_condition";
constexpr const char* kSellMall = "mall";
constexpr const char* kSellCraft = "craft";

constexpr int kMaskZ = -1;
constexpr int kBackPageZ = 0;
constexpr int kFrontPageZ = 1;
constexpr int kCardZ = 2;
} // namespace collection_book

// The collection book: an overlay with three tabbed pages listing every visit of the visit catalogue, every
// item of "collection-item" and every piece of "collection-cloth". Earned entries show their picture and
// name; the rest are black silhouettes named "???". Each tab shows the earned and total counts of its page,
// counted afresh whenever the book opens. Tapping an entry opens its card (CollectionInfo) with detail lines
// on origin, value and how to get it, or on a visit's requirements. A touch outside the front page's panel
// area closes the book and calls the finish callback once. Missing catalogue entries read as their defaults
// and missing pictures show as empty parts.
class CollectionView : public engine::Layer {
public:
    using CallBack = std::function<void(CollectionView*)>;

    static CollectionView* create();

    void setFinishCallBack(CallBack callback) { _finishCallBack = std::move(callback); }

    virtual void AddVisitContent(engine::ui::ScrollView* scrollView);
    virtual void AddItemContent(engine::ui::ScrollView* scrollView);
    virtual void AddClothContent(engine::ui::ScrollView* scrollView);
    // The four-column grid of the items and clothes pages.
    virtual void AddDefulatContentLayout(engine::ui::ScrollView* scrollView, const std::vector<int>& ids,
                                         const std::string& pageKey);
    // Calls the finish callback when set; whoever calls it removes the book.
    virtual void Finish();

    // Puts the page's panel in front of the others.
    void UpdateViewOrder(const std::string& pageKey);
    // One cell with its lower-left corner at `position` in the grid; counts the entry on its page.
    engine::Node* getItemComp(int itemId, const engine::Vec2& position, const std::string& pageKey);
    engine::Node* getVisitComp(const std::string& visitId, const engine::Vec2& position);

    // A page key + "count" or "total"; 0 for a key never counted.
    int getCounter(const std::string& key) const;
    engine::Sprite* getMask() const { return _mask; }
    // The parts of a page; null for an unknown page key.
    engine::Sprite* getPagePanel(const std::string& pageKey) const;
    engine::ui::ScrollView* getScrollView(const std::string& pageKey) const;
    engine::ui::Button* getTab(const std::string& pageKey) const;
    // The card opened last, while it is on the book.
    CollectionInfo* getInfo() const;
    bool isClosed() const { return _closed; }

    // The card's detail lines for an entry (the copy a cell holds) on an item page, and for a visit.
    static std::vector<std::string> ItemDetails(const ItemSetting& item, const std::string& pageKey);
    static std::vector<std::string> VisitDetails(const VisitSetting& visit);

protected:
    CollectionView() = default;
    bool init() override;

    // Builds one page: its panel, scroll view with the content, and tab.
    void AddScrollView(const std::string& pageKey);
    void OpenItemInfo(const ItemSetting& item, bool masked, const std::string& pageKey);
    void OpenVisitInfo(const VisitSetting& visit, bool masked);
    void ShowInfo(CollectionInfo* info);
    // Finish, then remove the book; only the first close does anything.
    void close();

private:
    struct PageParts {
        engine::Sprite* panel = nullptr;              // child
        engine::ui::ScrollView* scrollView = nullptr; // child of the panel
        engine::ui::Button* tab = nullptr;            // child of the panel
    };
    void count(const std::string& pageKey, bool earned);

    engine::Sprite* _mask = nullptr; // child
    std::map<std::string, PageParts> _pages;
    std::map<std::string, int> _counters;
    CallBack _finishCallBack;
    engine::RefPtr<CollectionInfo> _info;
    bool _closed = false;
};

} // namespace Koboru
