/*
 * Tests the on-screen view of a rewarded video inside a running scene, with real touch dispatch
 * and the simulated video behind it. The fixture puts a counting touch listener on the scene,
 * loads a placement and shows it, so each test begins with the overlay open. Taps and elapsed time
 * then drive the video, and the results are read from the view, the touch counter and a log of
 * outcomes.
 */
#include "engine/services/NodeRewardedVideoView.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/testing/Frames.h"
#include "engine/testing/Input.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using engine::services::LocalRewardedVideo;
using engine::services::NodeRewardedVideoView;

// Logs only how a video ends. Loading and presenting are ignored, so the log is still empty when a
// test body starts.
class OutcomeListener : public services::RewardedVideoListener {
public:
    explicit OutcomeListener(std::vector<std::string>& log) : _log(log) {}
    void onReceived(const std::string&) override {}
    void onFailed(const std::string&, const std::string&) override {}
    void onWillPresent(const std::string&) override {}
    void onWillDismiss(const std::string&) override { _log.push_back("will dismiss"); }
    void onDidDismiss(const std::string&) override { _log.push_back("did dismiss"); }
    void onWillLeaveApplication(const std::string&) override {}
    void onReward(const std::string& placement, const std::string&, double) override {
        _log.push_back("reward " + placement);
    }

private:
    std::vector<std::string>& _log;
};

class NodeRewardedVideoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        // A touch listener on the scene below stands for the screen the video covers.
        auto* below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            // Claims the touch. The counter goes up only if nothing above the scene swallowed the
            // touch first.
            return true;
        };
        Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, scene);
        view = std::make_shared<NodeRewardedVideoView>();
        video = std::make_unique<LocalRewardedVideo>();
        video->setListener(std::make_shared<OutcomeListener>(outcomes));
        video->setView(view);
        engine::testing::advanceFrames(1);
        video->cache("energy");
        engine::testing::advanceSeconds(LocalRewardedVideo::kLoadSeconds + 0.1f);
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // a loaded video.
        ASSERT_TRUE(video->isAvailable("energy"));
        video->show("energy");
    }
    void TearDown() override {
        // The video goes first because it also uses the view. Both are released before the engine
        // they run on is reset.
        video.reset();
        view.reset();
        engine::testing::resetEngine();
    }

    Scene* scene = nullptr;
    int touchesBelow = 0;
    std::vector<std::string> outcomes;
    std::shared_ptr<NodeRewardedVideoView> view;
    std::unique_ptr<LocalRewardedVideo> video;
};

TEST_F(NodeRewardedVideoViewTest, OverlayCoversTheSceneAndSwallowsTouchesUntilTheEnd) {
    ASSERT_TRUE(view->isOpen());
    EXPECT_EQ(view->getOverlay()->getParent(), scene);
    // This point lies away from the close control, so the tap must neither reach the scene nor end
    // the video.
    engine::testing::tap(320, 180);
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_TRUE(outcomes.empty()) << "a tap away from the close control does nothing";

    engine::testing::advanceSeconds(LocalRewardedVideo::kVideoSeconds + 0.5f);
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"reward energy", "will dismiss", "did dismiss"}));
    // The same point as before, so the different result can come only from the overlay being gone.
    engine::testing::tap(320, 180);
    EXPECT_EQ(touchesBelow, 1) << "touches reach the screen again once the overlay is down";
}

TEST_F(NodeRewardedVideoViewTest, CloseControlEndsTheVideoWithoutReward) {
    // One second in, the video is far from its end and no reward is due.
    engine::testing::advanceSeconds(1.0f);
    const Size win = Director::getInstance().getWinSize();
    // Aims at the close control, 28 units in from the window's far edge on both axes. Moving the
    // control in the view means changing these offsets.
    engine::testing::tap(win.width - 28.0f, win.height - 28.0f);
    // Checked two frames later, so the closing need not finish within the tap itself.
    engine::testing::advanceFrames(2);
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"will dismiss", "did dismiss"}));
}

} // namespace
