#include "ui/MaskHint.h"

#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using engine::Rect;

class MaskHintTest : public ui_test::UiTest {
protected:
    // A button under the hint, at the rectangle the hint points at.
    engine::ui::Button* addButton(const Rect& box) {
        engine::ui::Button* button = engine::ui::Button::create();
        button->setAnchorPoint(engine::Vec2::ZERO);
        button->setPosition(box.origin);
        button->setContentSize(box.size);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button, 0);
        return button;
    }
    MaskHint* addHint(const Rect& rect) {
        MaskHint* hint = MaskHint::create(rect);
        hint->setFinishCallBack([this](MaskHint* finished) {
            finishedHints.push_back(finished);
            parentAtFinish = finished->getParent();
        });
        scene->addChild(hint, 10);
        return hint;
    }

    int clicks = 0;
    std::vector<MaskHint*> finishedHints;
    engine::Node* parentAtFinish = nullptr;
};

struct ShadeCase {
    Rect hint;
    Rect shades[4]; // left, right, below, above
};

TEST_F(MaskHintTest, FourShadesFrameTheRectangleAndTouchTheScreenEdges) {
    const ShadeCase cases[] = {
        {Rect{100, 50, 200, 100},
         {Rect{0, 0, 100, 360}, Rect{300, 0, 340, 360}, Rect{100, 0, 200, 50}, Rect{100, 150, 200, 210}}},
        // On the edges: the shades there have no width or height.
        {Rect{0, 0, 640, 100}, {Rect{0, 0, 0, 360}, Rect{640, 0, 0, 360}, Rect{0, 0, 640, 0}, Rect{0, 100, 640, 260}}},
        // Reaching past the screen: nothing is shaded there rather than a negative size.
        {Rect{600, 300, 100, 100},
         {Rect{0, 0, 600, 360}, Rect{700, 0, 0, 360}, Rect{600, 0, 100, 300}, Rect{600, 400, 100, 0}}},
    };
    for (const ShadeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hint.origin.x << "," << c.hint.origin.y);
        engine::RefPtr<MaskHint> hint(MaskHint::create(c.hint));
        engine::Sprite* container = hint->getContainer();
        EXPECT_EQ(container->getParent(), hint.get());
        EXPECT_EQ(container->getBoundingBox(), (Rect{0, 0, 640, 360}));
        EXPECT_EQ(container->getOpacity(), 0);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            engine::Sprite* shade = hint->getShade(i);
            ASSERT_NE(shade, nullptr);
            EXPECT_EQ(shade->getParent(), container);
            EXPECT_EQ(shade->getAnchorPoint(), engine::Vec2::ANCHOR_BOTTOM_LEFT);
            EXPECT_EQ(shade->getBoundingBox(), c.shades[i]);
            EXPECT_EQ(shade->getColor(), engine::Color3B::BLACK);
            EXPECT_EQ(shade->getOpacity(), 150);
        }
    }
}

TEST_F(MaskHintTest, CursorBobsBelowTheMiddleOfTheRectangle) {
    ui_test::addFrame("cursor.png", 20, 30);
    MaskHint* hint = addHint(Rect{100, 50, 200, 100});
    engine::Sprite* cursor = hint->getCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->getSpriteFrame(), engine::SpriteFrameCache::getInstance().getSpriteFrameByName("cursor.png"));
    EXPECT_EQ(cursor->getPosition(), (engine::Vec2{200, 70}));
    // An action takes its first step a frame after it starts, so allow one frame's movement (3 / 30 units).
    constexpr float kFrameStep = 0.11f;
    engine::testing::advanceSeconds(0.5f);
    EXPECT_NEAR(cursor->getPositionY(), 73.0f, kFrameStep);
    engine::testing::advanceSeconds(0.5f);
    EXPECT_NEAR(cursor->getPositionY(), 70.0f, kFrameStep);
    engine::testing::advanceSeconds(0.25f);
    EXPECT_NEAR(cursor->getPositionY(), 71.5f, kFrameStep); // and again, for ever

    // No cursor picture: the hint works without one.
    engine::SpriteFrameCache::getInstance().removeSpriteFrameByName("cursor.png");
    EXPECT_EQ(MaskHint::create(Rect{0, 0, 10, 10})->getCursor(), nullptr);
}

TEST_F(MaskHintTest, OnlyATouchInsideTheRectangleGetsThroughAndPressesTheButtonThere) {
    addBackstop();
    const Rect target{100, 50, 200, 100};
    addButton(target);
    addButton(Rect{400, 200, 100, 50}); // elsewhere, hidden under the shade
    MaskHint* hint = addHint(target);
    engine::RefPtr<MaskHint> held(hint);

    for (const engine::Vec2 outside : {engine::Vec2{450, 220}, engine::Vec2{99, 100}, engine::Vec2{200, 151}}) {
        tap(outside.x, outside.y);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(backstopTouches.empty());
    EXPECT_TRUE(finishedHints.empty());
    EXPECT_EQ(hint->getParent(), scene);

    tap(150, 60); // inside, so also on the button under it
    ASSERT_EQ(finishedHints.size(), 1u);
    EXPECT_EQ(finishedHints[0], hint);
    EXPECT_EQ(parentAtFinish, scene); // the callback comes first, then the removal
    EXPECT_EQ(hint->getParent(), nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(backstopTouches.empty());

    // Gone: touches reach the scene again, and finishing once more does nothing.
    tap(450, 220);
    EXPECT_EQ(clicks, 2);
    hint->Finish();
    EXPECT_EQ(finishedHints.size(), 1u);
}

TEST_F(MaskHintTest, AHintChainedFromTheCallbackWaitsForTheNextTouch) {
    addButton(Rect{100, 50, 200, 100});
    engine::RefPtr<MaskHint> first(addHint(Rect{100, 50, 200, 100}));
    MaskHint* second = nullptr;
    first->setFinishCallBack([&](MaskHint*) { second = addHint(Rect{100, 50, 200, 100}); });

    tap(150, 60);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), scene);
    EXPECT_TRUE(finishedHints.empty());
    EXPECT_EQ(clicks, 1);

    tap(150, 60);
    EXPECT_EQ(finishedHints, std::vector<MaskHint*>{second});
    EXPECT_EQ(clicks, 2);
}

} // namespace
