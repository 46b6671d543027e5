/*
 * Drives a three-page view with simulated swipes, scroll calls, jumps, taps and page removals.
 * Tests read back two things: the page index, which changes as soon as a turn is decided, and the
 * inner container's x, which comes to rest at -640 times the index. The fixture's listener counts
 * the view's events, which tells a turn from a drag that snaps back.
 */
#include "engine/ui/PageView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::drag;
using testing::tap;
using ui::Button;
using ui::Layout;
using ui::PageView;
using ui::TextureResType;

// The star map: a 640 x 360 paged view of three pages, each a plain layout with a planet button at (320, 150).
class PageViewTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = PageView::create();
        view->setContentSize(Size{640, 360});
        view->addEventListener([this](Ref*, PageView::EventType) { ++turns; });
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create(Size{640, 360});
            Button* planet = Button::create("normal.png", "", "", TextureResType::PLIST);
            planet->setPosition(320, 150);
            page->addChild(planet);
            planets.push_back(planet);
            view->addPage(page);
        }
        scene->addChild(view);
        // Drops whatever was counted while the pages went in, so a test counts its own turns
        // alone.
        turns = 0;
    }
    // A timed turn is still moving when the finger lifts; 0.1 s past the scroll time lets it come
    // to rest.
    void settle() { testing::advanceSeconds(PageView::kPageScrollSeconds + 0.1f); }
    float offset() const { return view->getInnerContainerPosition().x; }

    PageView* view = nullptr;
    std::vector<Button*> planets;
    int turns = 0;
};

TEST_F(PageViewTest, SwipesTurnOnePageAndStopAtTheEnds) {
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_EQ(view->getInnerContainerSize(), (Size{1920, 360}));
    struct Step {
        const char* name;
        float fromX, toX;
        int page;
    };
    // Each row starts on the page the last one left. 120 units of travel turn a page, 20 do not,
    // and 600 still turn just one.
    const Step steps[] = {
        {"swipe left", 500, 380, 1},
        {"swipe left again", 500, 380, 2},
        {"swipe left at the end", 500, 300, 2},
        {"swipe right", 100, 300, 1},
        {"short drag snaps back", 300, 280, 1},
        {"long drag right", 20, 620, 0},
        {"swipe right at the start", 100, 300, 0},
    };
    for (const Step& s : steps) {
        drag(Vec2{s.fromX, 300}, Vec2{s.toX, 300}, 6);
        EXPECT_EQ(view->getCurrentPageIndex(), s.page) << s.name;
        settle();
        EXPECT_FLOAT_EQ(offset(), -640.0f * float(s.page)) << s.name;
    }
    // The turns are 0 to 1, 1 to 2, 2 to 1 and 1 to 0.
    EXPECT_EQ(turns, 4);
}

TEST_F(PageViewTest, ScrollToPageAndJumps) {
    view->scrollToPage(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    testing::advanceFrames(4);
    EXPECT_LT(offset(), 0.0f);
    EXPECT_GT(offset(), -1280.0f);
    settle();
    EXPECT_FLOAT_EQ(offset(), -1280.0f);
    view->setCurrentPageIndex(1);
    EXPECT_FLOAT_EQ(offset(), -640.0f);
    // An index out of range is clamped: 7 becomes the last page, 2, and -3 the first.
    view->scrollToPage(7);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    view->setCurrentPageIndex(-3);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_EQ(turns, 4);
}

TEST_F(PageViewTest, ButtonsOnPagesClickOnATapAndLetASwipeTurn) {
    int clicks = 0;
    for (Button* planet : planets) {
        planet->addClickEventListener([&](Ref*) { ++clicks; });
    }
    tap(320, 150);
    EXPECT_EQ(clicks, 1);
    drag(Vec2{330, 150}, Vec2{200, 150}, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    settle();
    // The second page's planet is now where the first one was.
    tap(320, 150);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PageViewTest, RemovingPagesKeepsTheIndexOnAPage) {
    view->setCurrentPageIndex(2);
    // The same page stays in view: its index drops from 2 to 1 because a page before it went.
    view->removePageAtIndex(0);
    EXPECT_EQ(view->getPageCount(), 2);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(offset(), -640.0f);
    view->removePage(view->getPage(1));
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    view->removeAllPages();
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    // With no pages the index is -1, and a scroll request leaves it there.
    view->scrollToPage(0);
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
}

} // namespace
} // namespace engine
