/*
 * Lays pages out in a row inside the scroll view's inner container and keeps track of the current
 * one. Adding, removing and resizing all go through layoutPages, which places the pages and puts
 * the current one back in view. Changes of page by index or swipe go through setCurrentPage, which
 * calls the turning callback only when the index differs. A release is turned into a target page
 * and handed to scrollToPage.
 */
#include "engine/ui/PageView.h"

#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

PageView* PageView::create() {
    auto* view = new PageView();
    view->init();
    view->autorelease();
    return view;
}

bool PageView::init() {
    ScrollView::init();
    setDirection(Direction::HORIZONTAL);
    setScrollBarEnabled(false);
    return true;
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    // The inner container does not exist until ScrollView::init has made it, and a size may be set
    // before that.
    if (_inner) {
        layoutPages();
    }
}

void PageView::addPage(Widget* page) {
    insertPage(page, getPageCount());
}

void PageView::insertPage(Widget* page, int index) {
    // A page that already has a parent is ignored, so it must be removed from there first.
    if (!page || page->getParent()) {
        return;
    }
    index = std::clamp(index, 0, getPageCount());
    _pages.insert(_pages.begin() + index, RefPtr<Widget>(page));
    _inner->addChild(page);
    if (_currentPage < 0) {
        // With page 1 current, inserting at 0 or 1 makes it page 2. The callback is not called, as
        // the same page is shown.
        _currentPage = 0;
    } else if (index <= _currentPage && getPageCount() > 1) {
        // The page shown stays the page shown.
        ++_currentPage;
    }
    layoutPages();
}

void PageView::removePage(Widget* page) {
    for (int i = 0; i < getPageCount(); ++i) {
        if (_pages[static_cast<size_t>(i)].get() == page) {
            removePageAtIndex(i);
            return;
        }
    }
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || index >= getPageCount()) {
        return;
    }
    // Holds the page through the erase, which drops the list's reference, until it has left the
    // container.
    RefPtr<Widget> page = _pages[static_cast<size_t>(index)];
    _pages.erase(_pages.begin() + index);
    _inner->removeChild(page.get(), true);
    int current = _currentPage;
    const bool shownRemoved = index == current;
    // Removing page 0 while 2 is current gives 1, the same page. Removing the current last page, 2
    // of 0 to 2, also gives 1, now its left neighbour.
    if (index < current || current >= getPageCount()) {
        --current;
    }
    _currentPage = getPageCount() == 0 ? -1 : std::max(current, 0);
    layoutPages();
    // Called even if the number is unchanged: removing page 0 while it is current leaves index 0,
    // but another page is shown.
    if (shownRemoved && _pageCallback) {
        PageCallback callback = _pageCallback;
        callback(this, EventType::TURNING);
    }
}

void PageView::removeAllPages() {
    for (auto& page : _pages) {
        _inner->removeChild(page.get(), true);
    }
    _pages.clear();
    layoutPages();
    setCurrentPage(-1);
}

Widget* PageView::getPage(int index) const {
    return index >= 0 && index < getPageCount() ? _pages[static_cast<size_t>(index)].get() : nullptr;
}

float PageView::pagePosition(int index) const {
    return -static_cast<float>(index) * _contentSize.width;
}

void PageView::layoutPages() {
    const float width = _contentSize.width;
    for (size_t i = 0; i < _pages.size(); ++i) {
        _pages[i]->setPosition(static_cast<float>(i) * width, 0.0f);
    }
    // This sends the container back to its left edge and stops any automatic scroll, so the
    // current page's position has to be set after it.
    setInnerContainerSize(Size{width * static_cast<float>(_pages.size()), _contentSize.height});
    if (_currentPage >= 0) {
        setInnerContainerPosition(Vec2{pagePosition(_currentPage), 0.0f});
    }
}

void PageView::setCurrentPage(int index) {
    if (index != _currentPage) {
        _currentPage = index;
        if (_pageCallback) {
            PageCallback callback = _pageCallback;
            callback(this, EventType::TURNING);
        }
    }
}

void PageView::setCurrentPageIndex(int index) {
    if (_pages.empty()) {
        return;
    }
    index = std::clamp(index, 0, getPageCount() - 1);
    // Moved first, so the turning callback finds the page already in place.
    setInnerContainerPosition(Vec2{pagePosition(index), 0.0f});
    setCurrentPage(index);
}

void PageView::scrollToPage(int index, float seconds) {
    if (_pages.empty()) {
        return;
    }
    index = std::clamp(index, 0, getPageCount() - 1);
    startAutoScroll(Vec2{pagePosition(index), 0.0f}, seconds);
    setCurrentPage(index);
}

void PageView::handleRelease(Touch* touch) {
    // Read first, because the base method clears the flag.
    const bool dragged = isDragging();
    ScrollView::handleRelease(touch);
    if (_pages.empty() || _contentSize.width <= 0.0f) {
        return;
    }
    int target = _currentPage;
    if (dragged) {
        // At width 300 a container at x -160 gives 0.53, which rounds to page 1. At -140 it gives
        // 0.47, page 0; if that is the current page, the finger's travel of -140 is a long enough
        // swipe to choose page 1 instead.
        const float offset = -_inner->getPositionX() / _contentSize.width;
        target = std::clamp(static_cast<int>(std::lround(offset)), 0, getPageCount() - 1);
        const float travel = touch->getLocation().x - _pressLocation.x;
        if (target == _currentPage && std::fabs(travel) >= kSwipeDistance) {
            target = std::clamp(_currentPage + (travel < 0.0f ? 1 : -1), 0, getPageCount() - 1);
        }
    }
    // Runs without a drag too: the press stopped any automatic scroll, which could leave the view
    // between two pages.
    scrollToPage(target);
}

} // namespace engine::ui
