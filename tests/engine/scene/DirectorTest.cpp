/*
 * Steps the Director frame by frame to check when scene changes happen, what is drawn over the
 * scenes, and how window points map to the design space. Running, pushing, popping or replacing a
 * scene only records the request; the running scene changes when the next frame starts, so each
 * request is followed by advanceFrames before its result is checked.
 */
#include "engine/scene/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override { testing::resetEngine(); }
    Director& director = Director::getInstance();
};

TEST_F(DirectorTest, SceneMovesTakeEffectAtTheStartOfTheNextFrame) {
    Scene* first = Scene::create();
    director.runWithScene(first);
    EXPECT_EQ(director.getRunningScene(), nullptr);
    testing::advanceFrames(1);
    EXPECT_EQ(director.getRunningScene(), first);

    Scene* pushed = Scene::create();
    director.pushScene(pushed);
    EXPECT_EQ(director.getRunningScene(), first);
    testing::advanceFrames(1);
    EXPECT_EQ(director.getRunningScene(), pushed);
    EXPECT_EQ(director.getSceneCount(), 2u);
    EXPECT_FALSE(first->isRunning());

    // A pop asked for during a frame's update leaves that frame on the pushed scene.
    Scene* seenAtPop = nullptr;
    // With no delay the timer starts its clock in the first of the two frames below and fires in
    // the second. The pop lowers the scene count at once, but the running scene changes only in
    // the third frame.
    pushed->scheduleOnce(
        [&](float) {
            director.popScene();
            seenAtPop = director.getRunningScene();
        },
        0.0f, "pop");
    testing::advanceFrames(2);
    EXPECT_EQ(seenAtPop, pushed);
    EXPECT_EQ(director.getSceneCount(), 1u);
    testing::advanceFrames(1);
    EXPECT_EQ(director.getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    // Keeps the replaced scene alive for the checks; a count of 1 then means this RefPtr is its
    // last holder.
    RefPtr<Scene> old(first);
    Scene* replacement = Scene::create();
    director.replaceScene(replacement);
    testing::advanceFrames(1);
    EXPECT_EQ(director.getRunningScene(), replacement);
    EXPECT_FALSE(old->isRunning());
    EXPECT_EQ(old->getReferenceCount(), 1u) << "the replaced scene is released by the Director";

    // The replacement is the last scene on the stack, so popping it ends the Director.
    director.popScene();
    testing::advanceFrames(1);
    EXPECT_TRUE(director.isEnded());
}

TEST_F(DirectorTest, NotificationNodeIsDrawnAfterTheSceneAndSurvivesSceneMoves) {
    NullRenderer& renderer = testing::useNullRenderer();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{255, 0, 0, 255}));
    director.runWithScene(scene);
    LayerColor* overlay = LayerColor::create(Color4B{0, 0, 255, 128});
    director.setNotificationNode(overlay);
    // The overlay runs as soon as it is set, without waiting for a frame as a scene does.
    EXPECT_TRUE(overlay->isRunning());
    testing::advanceFrames(1);
    // One quad for the red layer and one for the overlay, which comes last.
    EXPECT_EQ(renderer.getFrameQuadCount(), 2u);
    EXPECT_EQ(renderer.getLastCommand().quad[0].color, (Color4B{0, 0, 255, 128}));

    director.replaceScene(Scene::create());
    testing::advanceFrames(1);
    EXPECT_TRUE(overlay->isRunning());
    // The new scene is empty, so the one quad left is the overlay's.
    EXPECT_EQ(renderer.getFrameQuadCount(), 1u);
}

TEST_F(DirectorTest, ShowAllMappingLetterboxesAndMapsWindowPointsToDesign) {
    // SHOW_ALL takes the smaller scale. For 1280 by 960 that is min(1280 / 640, 960 / 360) = 2,
    // giving 1280 by 720 and bars of (960 - 720) / 2 = 120. Window y runs down from the top and
    // design y up from the bottom, so the window's top left corner maps to (0, 360) when there are
    // no bars.
    const struct {
        Size frame;
        Rect viewport;
        Vec2 window;
        Vec2 design;
    } cases[] = {
        {{1280, 720}, {0, 0, 1280, 720}, {0, 0}, {0, 360}},
        {{1280, 720}, {0, 0, 1280, 720}, {640, 360}, {320, 180}},
        {{1280, 960}, {0, 120, 1280, 720}, {0, 120}, {0, 360}},   // bars above and below
        {{1000, 360}, {180, 0, 640, 360}, {180, 360}, {0, 0}},    // bars left and right
        {{1000, 360}, {180, 0, 640, 360}, {0, 180}, {-180, 180}}, // a point in the bar lies outside
    };
    for (const auto& c : cases) {
        director.setFrameSize(c.frame);
        director.setDesignResolutionSize(640, 360, ResolutionPolicy::SHOW_ALL);
        EXPECT_EQ(director.getViewportRect(), c.viewport);
        EXPECT_TRUE(director.convertToGL(c.window).fuzzyEquals(c.design, 1e-3f))
            << c.frame.width << "x" << c.frame.height << " (" << c.window.x << "," << c.window.y << ")";
        // The way back has to give the same window point, even for one inside a bar.
        EXPECT_TRUE(director.convertToUI(c.design).fuzzyEquals(c.window, 1e-3f));
        EXPECT_EQ(director.getVisibleSize(), (Size{640, 360}));
        EXPECT_EQ(director.getVisibleOrigin(), Vec2::ZERO);
    }
}

} // namespace
} // namespace engine
