/*
 * Checks the full-screen masks that Util makes: the area they cover, which touches they swallow
 * and when they take their pop-up off the scene. Controls built by addControl write their name
 * into heard when they claim a touch. tapAt clears heard, taps, runs one frame and returns the
 * names, so an empty result means that no such control got the touch. Which listener is asked
 * first follows from the z order, so the z values given to masks and controls matter to the
 * results.
 */
#include "data/Util.h"

#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Frames.h"
#include "engine/testing/Input.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Sprite;
using Heard = std::vector<std::string>;

class UtilMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::useNullRenderer();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testing::advanceFrames(1);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override { engine::testing::resetEngine(); }

    static Node* addBox(Node* parent, const Rect& box, int z) {
        Node* node = Node::create();
        node->setPosition(box.origin);
        node->setContentSize(box.size);
        parent->addChild(node, z);
        return node;
    }

    // A control that claims (and swallows) touches beginning inside its own box and notes its name.
    Node* addControl(Node* parent, const std::string& name, const Rect& box, int z) {
        Node* control = addBox(parent, box, z);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // name is copied into the closure because the parameter is gone by the time a touch
        // arrives; control is a plain pointer and relies on the listener going away with its node.
        listener->onTouchBegan = [this, control, name](engine::Touch* touch, engine::Event*) {
            // Converting to the control's own space makes nesting irrelevant: the tap (300, 120)
            // on a button at (50, 20) of a panel at (220, 80) becomes (30, 20), inside its 100 x
            // 40 box.
            const engine::Vec2 local = control->convertToNodeSpace(touch->getLocation());
            const engine::Size& size = control->getContentSize();
            if (!Rect{0.0f, 0.0f, size.width, size.height}.containsPoint(local)) {
                return false;
            }
            heard.push_back(name);
            return true;
        };
        control->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, control);
        return control;
    }

    // A pop-up as the screens build one: a full-screen layer holding its mask at the bottom, a panel, and a
    // button on the panel.
    struct Popup {
        // Holds the layer after the mask has removed it from the scene, so the tests can still ask
        // for its parent. panel and mask are plain pointers to nodes under it and rely on it
        // staying alive.
        RefPtr<engine::Layer> layer;
        Node* panel = nullptr;
        Sprite* mask = nullptr;
    };
    Popup addPopup(const std::string& name, bool keepPanel, int z) {
        Popup popup;
        popup.layer = engine::Layer::create();
        popup.panel = addBox(popup.layer, Rect{220, 80, 200, 200}, 1);
        addControl(popup.panel, name + ".button", Rect{50, 20, 100, 40}, 0); // (270, 100)-(370, 140) on screen
        // The mask gets the whole layer as its target, so closing takes panel and mask away
        // together. A null keep node means no area is spared.
        popup.mask = Util::GetFullMask(popup.layer, keepPanel ? popup.panel : nullptr);
        // Below the panel, so the button is offered a touch before the mask; above it, the mask
        // would swallow the button's touches.
        popup.layer->addChild(popup.mask, -1);
        scene->addChild(popup.layer, z);
        return popup;
    }

    Heard tapAt(float x, float y) {
        heard.clear();
        engine::testing::tap(x, y);
        engine::testing::advanceFrames(1); // a removal runs as an action at the next frame
        return heard;
    }

    engine::Scene* scene = nullptr;
    Heard heard;
};

// listens says whether the variant registers a touch listener; it decides both the expected
// listener count and whether taps reach the control below.
struct VariantCase {
    const char* name;
    std::function<Sprite*()> make;
    int opacity;
    bool listens;
};

void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.name;
}

class UtilMaskVariantTest : public UtilMaskTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(UtilMaskVariantTest, CoversTheDesignAreaAndSwallowsWhenListening) {
    const VariantCase& c = GetParam();
    addControl(scene, "below", Rect{0, 0, 640, 360}, 0);
    Sprite* mask = c.make();
    ASSERT_NE(mask, nullptr);
    scene->addChild(mask, 1);

    EXPECT_EQ(mask->getTexture(), nullptr);
    EXPECT_EQ(mask->getContentSize(), (engine::Size{640, 360}));
    EXPECT_EQ(mask->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(mask->getPosition(), (engine::Vec2{320, 180}));
    EXPECT_EQ(mask->getBoundingBox(), (Rect{0, 0, 640, 360}));
    EXPECT_EQ(mask->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(mask->getOpacity(), c.opacity);
    EXPECT_EQ(mask->getEventDispatcher()->getListenerCountForTarget(mask), c.listens ? 1u : 0u);

    // The FullMask variant's target was never put on the scene, so a tap that closes the target
    // leaves the mask in place for the points that follow.
    for (const engine::Vec2 point : {engine::Vec2{1, 1}, engine::Vec2{320, 180}, engine::Vec2{639, 359}}) {
        SCOPED_TRACE(point.x);
        EXPECT_EQ(tapAt(point.x, point.y), c.listens ? Heard{} : Heard{"below"});
    }
    // The listener goes with the mask.
    mask->removeFromParent();
    EXPECT_EQ(tapAt(320, 180), Heard{"below"});
}

INSTANTIATE_TEST_SUITE_P(
    Variants, UtilMaskVariantTest,
    ::testing::Values(VariantCase{"FullMask", [] { return Util::GetFullMask(Node::create(), nullptr); }, 200, true},
                      VariantCase{"NoRemoveSelf", [] { return Util::GetFullMaskNoRemoveSelf(); }, 200, true},
                      VariantCase{"Transparent", [] { return Util::GetFullTransparentMaskNoRemoveSelf(); }, 0, true},
                      VariantCase{"OnlySprite", [] { return Util::GetFullMaskOnlySprite(); }, 200, false}),
    [](const ::testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.name); });

TEST_F(UtilMaskTest, ButtonsAboveReactKeepAreaIsInertDarkAreaCloses) {
    addControl(scene, "below", Rect{0, 0, 640, 360}, 0);
    Popup popup = addPopup("popup", true, 1);

    EXPECT_EQ(tapAt(300, 120), Heard{"popup.button"});
    // The panel spans (220, 80) to (420, 280). A touch there that misses the button ends at the
    // mask, which swallows it without closing.
    EXPECT_EQ(tapAt(230, 270), Heard{}); // on the panel, outside its button
    EXPECT_EQ(tapAt(220, 80), Heard{});  // the panel's corner counts as inside
    EXPECT_EQ(popup.layer->getParent(), scene);

    EXPECT_EQ(tapAt(219, 80), Heard{}); // just outside: swallowed, and the pop-up goes
    EXPECT_EQ(popup.layer->getParent(), nullptr);
    EXPECT_FALSE(popup.layer->isRunning());
    EXPECT_EQ(popup.mask->getEventDispatcher()->getListenerCountForTarget(popup.mask), 0u);
    EXPECT_EQ(tapAt(219, 80), Heard{"below"});
}

TEST_F(UtilMaskTest, WithoutKeepEveryTouchOutsideTheButtonsCloses) {
    Popup popup = addPopup("popup", false, 1);
    EXPECT_EQ(tapAt(300, 120), Heard{"popup.button"});
    EXPECT_EQ(popup.layer->getParent(), scene);
    EXPECT_EQ(tapAt(230, 270), Heard{}); // on the panel: with nothing kept, this closes too
    EXPECT_EQ(popup.layer->getParent(), nullptr);
}

// Both pop-ups have the same geometry, so (300, 120) hits both buttons and (10, 10) both dark
// areas. One tap may close just the upper pop-up; the lower one takes over afterwards.
TEST_F(UtilMaskTest, OnlyTheTopmostOfStackedPopupsHearsTouches) {
    Popup lower = addPopup("lower", true, 1);
    Popup upper = addPopup("upper", true, 2);

    EXPECT_EQ(tapAt(300, 120), Heard{"upper.button"});
    EXPECT_EQ(tapAt(10, 10), Heard{});
    EXPECT_EQ(upper.layer->getParent(), nullptr);
    EXPECT_EQ(lower.layer->getParent(), scene);

    EXPECT_EQ(tapAt(300, 120), Heard{"lower.button"});
    EXPECT_EQ(tapAt(10, 10), Heard{});
    EXPECT_EQ(lower.layer->getParent(), nullptr);
}

TEST_F(UtilMaskTest, NoRemoveMaskLeavesThePopupToItsOwnButtons) {
    RefPtr<engine::Layer> popup = engine::Layer::create();
    popup->addChild(Util::GetFullMaskNoRemoveSelf(), -1);
    addControl(popup, "close", Rect{300, 160, 40, 40}, 1);
    scene->addChild(popup, 1);
    EXPECT_EQ(tapAt(10, 10), Heard{});
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(tapAt(320, 180), Heard{"close"});
}

TEST_F(UtilMaskTest, MaskOutlivingItsTargetStaysSafe) {
    // A mask placed beside (not inside) its target, whose target is then dropped by someone else.
    Node* target = Node::create();
    scene->addChild(target);
    Node* keep = Node::create();
    keep->setContentSize(engine::Size{50, 50});
    target->addChild(keep);
    Sprite* mask = Util::GetFullMask(target, keep);
    scene->addChild(mask, 1);
    // The test holds target and keep by plain pointers, so nothing here keeps them alive past the
    // next frames and neither may be used below.
    target->removeFromParent();
    engine::testing::advanceFrames(2); // the autorelease pool has let go of both nodes

    // Would hear both taps if the mask let them through, so the empty results prove that it still
    // swallows.
    addControl(scene, "below", Rect{0, 0, 640, 360}, 0);
    EXPECT_EQ(tapAt(10, 10), Heard{});   // inside the kept box
    EXPECT_EQ(tapAt(320, 180), Heard{}); // removes a target that is already off the stage
    EXPECT_EQ(mask->getParent(), scene);
}

} // namespace
