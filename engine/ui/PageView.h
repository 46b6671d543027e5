#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"

#include <functional>
#include <vector>

namespace engine::ui {

// Horizontal pages, one view wide each, side by side in a scroll view. A drag moves them with the finger; on
// release the view settles on the page nearest to where it lies, or on the next page in the drag's direction
// when the finger travelled at least kSwipeDistance. scrollToPage moves there over kPageScrollSeconds and
// setCurrentPageIndex at once; either way the current page index is the page being moved to from that moment.
// The turning callback hears the changes of the current page index that a swipe, scrollToPage or
// setCurrentPageIndex make, and the change when the current page is removed (an insertion before it only
// renumbers it).
class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;
    static constexpr float kSwipeDistance = 40.0f;    // design units
    static constexpr float kPageScrollSeconds = 0.3f; // seconds

    static PageView* create();

    // Pages are placed at multiples of the view width; their size is left as it is.
    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    int getPageCount() const { return static_cast<int>(_pages.size()); }
    Widget* getPage(int index) const;

    // -1 while there are no pages.
    int getCurrentPageIndex() const { return _currentPage; }
    void setCurrentPageIndex(int index);
    void scrollToPage(int index, float seconds = kPageScrollSeconds);

    void addEventListener(PageCallback callback) { _pageCallback = std::move(callback); }

    void setContentSize(const Size& size) override;

protected:
    PageView() = default;
    bool init() override;
    void handleRelease(Touch* touch) override;

private:
    void layoutPages();
    void setCurrentPage(int index);
    float pagePosition(int index) const;

    std::vector<RefPtr<Widget>> _pages;
    int _currentPage = -1;
    PageCallback _pageCallback;
};

} // namespace engine::ui
