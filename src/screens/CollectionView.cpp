/*
 * Builds a three-page overlay and controls which page is in front, which card is shown and how the
 * book closes. Pages are built one at a time: the cells go in first and raise the page's counters,
 * and the tab title is then written from those counters. The page panels share one position, so
 * switching tabs only changes their z order. Cards are added above the pages as children of the
 * book. Closing runs the finish callback while the book still exists and then removes it.
 */
#include "screens/CollectionView.h"

#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "screens/CollectionInfo.h"
#include "ui/Dialog.h"

#include <cstdio>

namespace Koboru {

namespace {

// Compares the key with each table entry by content. The result points into the constant page
// table, so it stays valid and is not owned by the caller; an unknown key gives null.
const collection_book::Page* findPage(const std::string& pageKey) {
    for (const collection_book::Page& page : collection_book::kPages) {
        if (pageKey == page.key) {
            return &page;
        }
    }
    return nullptr;
}

} // namespace

CollectionView* CollectionView::create() {
    auto* view = new CollectionView();
    view->init();
    view->autorelease();
    return view;
}

bool CollectionView::init() {
    if (!Layer::init()) {
        return false;
    }
    using namespace collection_book;
    _mask = Util::GetFullMaskOnlySprite();
    addChild(_mask, kMaskZ);
    // This runs inside create(), so a finish callback can only be set on the book afterwards.
    _finishCallBack = nullptr;
    _counters.clear();

    for (const char* pageKey : kBuildOrder) {
        AddScrollView(pageKey);
    }

    // The pages' controls are drawn above the mask and hear a touch first; one on the panels' area that they
    // leave is ignored, any other closes the book.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The front page's panel stands for whichever page is showing, because the panels are all
        // placed at the same position with the same picture.
        const engine::Sprite* front = getPagePanel(kFrontPage);
        if (!front || !front->getBoundingBox().containsPoint(touch->getLocation())) {
            close();
        }
        // The touch is claimed in either case; with swallowing on, it does not pass to listeners
        // behind the mask.
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _mask);

    // Every panel was added at the back z order, so one has to be raised once they all exist.
    UpdateViewOrder(kFrontPage);
    return true;
}

void CollectionView::AddScrollView(const std::string& pageKey) {
    using namespace collection_book;
    const Page* page = findPage(pageKey);
    if (!page) {
        return;
    }
    // The entry is made only after the key is known to be valid, so the lookups by page key return
    // null for a page that was never built.
    PageParts& parts = _pages[pageKey];
    parts.panel = engine::Sprite::createWithSpriteFrameName(kPanelImage);
    if (!parts.panel) {
        parts.panel = engine::Sprite::create(); // an empty panel that still holds the page
    }
    parts.panel->setAnchorPoint(engine::Vec2::ZERO);
    parts.panel->setPosition(kPanelPosition);

    parts.scrollView = engine::ui::ScrollView::create();
    parts.scrollView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    parts.scrollView->setScrollBarEnabled(true);
    parts.scrollView->setAnchorPoint(engine::Vec2::ZERO);
    parts.scrollView->setPosition(kScrollPosition);
    parts.scrollView->setContentSize(kScrollSize);
    parts.panel->addChild(parts.scrollView);
    // The content has to be built before the tab below, since making the cells is what fills this
    // page's counters. Any key other than visit or item gets the clothes content.
    if (pageKey == kVisitPage) {
        AddVisitContent(parts.scrollView);
    } else if (pageKey == kItemPage) {
        AddItemContent(parts.scrollView);
    } else {
        AddClothContent(parts.scrollView);
    }

    // With 12 of 40 visits earned, the keys "visitcount" and "visittotal" give "(12/40)" on a
    // second title line. Even two full-length 32-bit numbers need under 30 characters, so the
    // buffer is large enough.
    char counts[48];
    std::snprintf(counts, sizeof counts, kTabCountFormat, getCounter(pageKey + kCountSuffix),
                  getCounter(pageKey + kTotalSuffix));
    parts.tab = engine::ui::Button::create(page->tabImage, {}, {}, engine::ui::TextureResType::PLIST);
    parts.tab->setAnchorPoint(engine::Vec2::ZERO);
    parts.tab->setPosition(page->tabPosition);
    parts.tab->setTitleFontName(dialog_layout::kFontFile);
    parts.tab->setTitleFontSize(kTabFontSize);
    parts.tab->setTitleColor(dialog_layout::kTextColor);
    parts.tab->setTitleText(LanguageHelper::getString(page->labelKey) + counts);
    parts.tab->getTitleLabel()->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // The key is captured by value because the listener outlives the parameter it came from.
    parts.tab->addClickEventListener([this, pageKey](engine::Ref*) { UpdateViewOrder(pageKey); });
    parts.panel->addChild(parts.tab);

    addChild(parts.panel, kBackPageZ);
}

void CollectionView::UpdateViewOrder(const std::string& pageKey) {
    using namespace collection_book;
    for (auto& [key, parts] : _pages) {
        parts.panel->setLocalZOrder(key == pageKey ? kFrontPageZ : kBackPageZ);
    }
}

int CollectionView::getCounter(const std::string& key) const {
    // Looks the key up instead of indexing the map, so asking for a count does not create an
    // entry.
    const auto found = _counters.find(key);
    return found == _counters.end() ? 0 : found->second;
}

void CollectionView::count(const std::string& pageKey, bool earned) {
    using namespace collection_book;
    // Indexing starts a new counter at 0. The total rises for each cell made, so an id listed
    // twice counts twice, and the earned count cannot exceed the total.
    ++_counters[pageKey + kTotalSuffix];
    if (earned) {
        ++_counters[pageKey + kCountSuffix];
    }
}

engine::Sprite* CollectionView::getPagePanel(const std::string& pageKey) const {
    const auto found = _pages.find(pageKey);
    return found == _pages.end() ? nullptr : found->second.panel;
}

engine::ui::ScrollView* CollectionView::getScrollView(const std::string& pageKey) const {
    const auto found = _pages.find(pageKey);
    return found == _pages.end() ? nullptr : found->second.scrollView;
}

engine::ui::Button* CollectionView::getTab(const std::string& pageKey) const {
    const auto found = _pages.find(pageKey);
    return found == _pages.end() ? nullptr : found->second.tab;
}

CollectionInfo* CollectionView::getInfo() const {
    // The reference outlives the card's removal by its close button, so the parent is checked to
    // tell an open card from a closed one.
    return _info && _info->getParent() == this ? _info.get() : nullptr;
}

void CollectionView::ShowInfo(CollectionInfo* info) {
    _info = info;
    addChild(info, collection_book::kCardZ);
}

void CollectionView::close() {
    if (_closed) {
        return;
    }
    // Set before the callback runs, so a callback that leads back here returns at once instead of
    // finishing twice.
    _closed = true;
    // Keeps the book alive to the end of this method even if the callback or the removal drops its
    // last other reference.
    const engine::RefPtr<CollectionView> self(this);
    Finish();
    removeFromParent();
}

void CollectionView::Finish() {
    if (_finishCallBack) {
        // Calls a copy, so the running function is not destroyed if the callback sets or clears
        // the book's own callback.
        const CallBack finish = _finishCallBack;
        finish(this);
    }
}

} // namespace Koboru
