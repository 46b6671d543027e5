#include "engine/ui/ScrollView.h"

#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/engine/text/RecordingRenderer.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::drag;
using testing::tap;
using testing::touchDown;
using testing::touchMove;
using testing::touchUp;
using ui::Button;
using ui::ScrollView;
using ui::TextureResType;
using Type = ui::Widget::TouchEventType;

class ScrollViewTest : public testsupport::UiTest {
protected:
    // The home room's icon list: a 115 x 150 view at (536, 83) on screen (the panel at (528, 76), the list at
    // (8, 7) in it), inner container 100 x 175 holding seven 40 x 40 icons.
    ScrollView* iconList(std::vector<Button*>* icons = nullptr) {
        Node* panel = Node::create();
        panel->setPosition(528, 76);
        scene->addChild(panel);
        ScrollView* list = ScrollView::create();
        list->setContentSize(Size{115, 150});
        list->setPosition(8, 7);
        list->setScrollBarEnabled(true);
        list->setInnerContainerSize(Size{100, 175});
        panel->addChild(list);
        for (int i = 0; i < 7; ++i) {
            Button* icon = Button::create("frame-light.png", "", "", TextureResType::PLIST);
            icon->setScale9Enabled(true);
            icon->setCapInsets(Rect{15, 15, 150, 150});
            icon->setContentSize(Size{40, 40});
            icon->setAnchorPoint(Vec2::ZERO);
            icon->setPosition(i % 2 == 0 ? 6.0f : 54.0f, 175.0f - 45.0f * float(i / 2) - 40.0f);
            list->addChild(icon);
            if (icons) {
                icons->push_back(icon);
            }
        }
        return list;
    }
};

TEST_F(ScrollViewTest, OpensAtTheTopOfAContainerAtLeastAsLargeAsTheView) {
    std::vector<Button*> icons;
    ScrollView* list = iconList(&icons);
    EXPECT_EQ(list->getInnerContainerSize(), (Size{115, 175}));
    EXPECT_EQ(list->getInnerContainerPosition(), (Vec2{0, -25}));
    // The layout the room relies on: furnish at (542, 193), camera at (542, 58) on screen.
    EXPECT_EQ(icons[0]->convertToWorldSpace(Vec2::ZERO), (Vec2{542, 193}));
    EXPECT_EQ(icons[1]->convertToWorldSpace(Vec2::ZERO), (Vec2{590, 193}));
    EXPECT_EQ(icons[6]->convertToWorldSpace(Vec2::ZERO), (Vec2{542, 58}));
    EXPECT_EQ(list->getChildrenCount(), 7u);
    EXPECT_EQ(icons[0]->getParent(), list->getInnerContainer());
}

TEST_F(ScrollViewTest, DragsAreClampedToTheContent) {
    ScrollView* list = iconList();
    struct Case {
        const char* name;
        float dy;        // finger travel, design units (positive up)
        float expectedY; // inner container y after the drag, starting from the top (-25)
    };
    const Case cases[] = {
        {"up a little", 15, -10},
        {"up past the bottom edge", 200, 0},
        {"down past the top edge", -200, -25},
    };
    for (const Case& c : cases) {
        list->jumpToTop();
        // Start on empty space of the list (right of the icons).
        drag(Vec2{640, 150}, Vec2{640, 150 + c.dy}, 8);
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, c.expectedY) << c.name;
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, 0.0f) << c.name;
    }
    // A drag that goes past the end and comes back moves at once on the way back.
    list->jumpToTop();
    touchDown(640, 100);
    touchMove(640, 300);
    touchMove(640, 290);
    touchUp(640, 290);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -10.0f);
}

TEST_F(ScrollViewTest, MovesOnlyAlongItsDirection) {
    ScrollView* view = ScrollView::create();
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setContentSize(Size{200, 100});
    view->setInnerContainerSize(Size{500, 100});
    scene->addChild(view);
    drag(Vec2{150, 50}, Vec2{150, 10}, 4);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
    drag(Vec2{150, 50}, Vec2{50, 50}, 4);
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{-100, 0}));
    drag(Vec2{190, 50}, Vec2{0, 50}, 4);
    drag(Vec2{190, 50}, Vec2{0, 50}, 4);
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{-300, 0}));
    view->jumpToLeft();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
    view->jumpToPercentHorizontal(50);
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{-150, 0}));
}

TEST_F(ScrollViewTest, JumpsAndTimedScrolls) {
    ScrollView* list = iconList();
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 100.0f);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -25.0f);
    list->jumpToPercentVertical(40);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -15.0f);
    list->scrollToBottom(0.5f);
    testing::advanceFrames(3);
    EXPECT_TRUE(list->isAutoScrolling());
    const float partWay = list->getInnerContainerPosition().y;
    EXPECT_GT(partWay, -15.0f);
    EXPECT_LT(partWay, 0.0f);
    testing::advanceSeconds(0.5f);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
}

TEST_F(ScrollViewTest, ADragStartedOnAButtonScrollsAndCancelsIt) {
    std::vector<Button*> icons;
    ScrollView* list = iconList(&icons);
    Recorder r;
    record(icons[0], r);
    // A wobble below the threshold is still a tap.
    touchDown(560, 210);
    touchMove(560, 214);
    touchUp(560, 214);
    EXPECT_EQ(r.clicks, 1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -25.0f);

    r.events.clear();
    touchDown(560, 210);
    touchMove(560, 216);
    touchMove(560, 230); // past the threshold: the list takes over
    EXPECT_FALSE(icons[0]->isHighlighted());
    touchMove(560, 235);
    touchUp(560, 235);
    EXPECT_EQ(r.clicks, 1);
    EXPECT_EQ(r.events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
    // The content followed the whole travel of the finger, clamped at the bottom edge.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
}

TEST_F(ScrollViewTest, ClipsDrawingAndTouchesToTheView) {
    std::vector<Button*> icons;
    ScrollView* list = iconList(&icons);
    // At the top, the camera icon's lower 25 units hang below the view (y 58 to 83 on screen).
    Recorder r;
    record(icons[6], r);
    tap(560, 70);
    EXPECT_EQ(r.clicks, 0);
    tap(560, 90);
    EXPECT_EQ(r.clicks, 1);

    testsupport::RecordingRenderer renderer;
    Director::getInstance().setRenderer(&renderer);
    testing::advanceFrames(1);
    Director::getInstance().setRenderer(nullptr);
    ASSERT_EQ(renderer.scissors.size(), 1u);
    EXPECT_EQ(renderer.scissors[0].rect, (Rect{536, 83, 115, 150}));
    EXPECT_EQ(renderer.depth, 0);
    // Every icon quad (nine slices each) and the scroll bar went out under the scissor.
    EXPECT_EQ(renderer.quadsUnderScissor, renderer.quads.size());
    EXPECT_EQ(renderer.quads.size(), 7u * 9u + 1u);
    (void)list;
}

TEST_F(ScrollViewTest, ScrollBarShowsWhereTheViewLies) {
    ScrollView* list = iconList();
    ASSERT_TRUE(list->isScrollBarShown());
    list->setScrollBarEnabled(false);
    EXPECT_FALSE(list->isScrollBarShown());
    list->setScrollBarEnabled(true);
    // Content that fits needs no bar.
    list->setInnerContainerSize(Size{100, 150});
    EXPECT_FALSE(list->isScrollBarShown());
}

TEST_F(ScrollViewTest, RemovingAllChildrenEmptiesTheContentOnly) {
    ScrollView* list = iconList();
    list->removeAllChildren();
    EXPECT_EQ(list->getChildrenCount(), 0u);
    ASSERT_NE(list->getInnerContainer(), nullptr);
    EXPECT_EQ(list->getInnerContainer()->getParent(), list);
    Button* again = Button::create("frame-light.png", "", "", TextureResType::PLIST);
    list->addChild(again, 0, 7);
    EXPECT_EQ(list->getChildByTag(7), again);
}

} // namespace
} // namespace engine
