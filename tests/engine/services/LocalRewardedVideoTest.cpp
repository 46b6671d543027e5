/*
 * Drives the simulated rewarded video through loading, showing, closing and pausing by advancing
 * engine time. The listener and the view write into one shared journal, so a single list
 * comparison checks both what was reported and in which order. A placement has to be cached and
 * its load time has to pass before a show is accepted. The last tests cover swapping the shared
 * instance and the hand-driven double.
 */
#include "engine/services/LocalRewardedVideo.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/services/ManualRewardedVideo.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using engine::services::LocalRewardedVideo;
using engine::services::RewardedVideo;
using engine::services::RewardedVideoListener;
using engine::services::RewardedVideoView;
using engine::testing::advanceSeconds;
using Events = std::vector<std::string>;

// Writes every notification and view call into one journal, so their relative order shows.
struct Journal {
    Events lines;
    // The callback from the latest view opening. It is kept after the video ends, so tests can
    // call it late and check that it no longer does anything.
    std::function<void()> closeControl;
};

class JournalListener : public RewardedVideoListener {
public:
    explicit JournalListener(Journal& j) : _j(j) {}
    void onReceived(const std::string& p) override { _j.lines.push_back("received " + p); }
    void onFailed(const std::string& p, const std::string& m) override { _j.lines.push_back("failed " + p + " " + m); }
    void onWillPresent(const std::string& p) override { _j.lines.push_back("will present " + p); }
    void onWillDismiss(const std::string& p) override { _j.lines.push_back("will dismiss " + p); }
    void onDidDismiss(const std::string& p) override { _j.lines.push_back("did dismiss " + p); }
    void onWillLeaveApplication(const std::string& p) override { _j.lines.push_back("leave " + p); }
    void onReward(const std::string& p, const std::string& c, double a) override {
        // The amount is cut to a whole number for the journal: 1.0 reads "1", and a fraction would
        // be lost.
        _j.lines.push_back("reward " + p + " " + c + " " + std::to_string(static_cast<int>(a)));
    }

private:
    Journal& _j;
};

class JournalView : public RewardedVideoView {
public:
    explicit JournalView(Journal& j) : _j(j) {}
    // Stores the close callback instead of drawing a control; a test presses "close" by calling
    // it.
    void open(const std::string& p, int seconds, std::function<void()> close) override {
        _j.lines.push_back("view open " + p + " " + std::to_string(seconds));
        _j.closeControl = std::move(close);
    }
    void setSecondsLeft(int seconds) override { _j.lines.push_back("view " + std::to_string(seconds)); }
    void dismiss() override { _j.lines.push_back("view dismiss"); }

private:
    Journal& _j;
};

class LocalRewardedVideoTest : public ::testing::Test {
protected:
    LocalRewardedVideoTest() {
        video.setListener(std::make_shared<JournalListener>(journal));
        video.setView(std::make_shared<JournalView>(journal));
    }
    // Runs before the members are destroyed, so the video still exists while the engine is reset.
    ~LocalRewardedVideoTest() override { engine::testing::resetEngine(); }

    // Caches the placement and waits until it is ready, then forgets the journal so far.
    void makeReady(const std::string& placement) {
        video.cache(placement);
        // The extra 0.1 s carries the clock clearly past the load time, so the check does not hang
        // on the rounding of frame steps.
        advanceSeconds(LocalRewardedVideo::kLoadSeconds + 0.1f);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(video.isAvailable(placement));
        journal.lines.clear();
    }

    // Declared before the video, so it is destroyed after it. The listener and the view handed to
    // the video keep references to this journal.
    Journal journal;
    LocalRewardedVideo video;
};

TEST_F(LocalRewardedVideoTest, CachedPlacementBecomesAvailableAMomentLater) {
    video.cache("energy");
    video.cache("money");
    EXPECT_FALSE(video.isAvailable("energy"));
    // The wait is split in two halves with a repeated cache call between them. If that call
    // restarted the load, only half the load time plus 0.1 s would have passed at the next check,
    // and "energy" would not be ready.
    advanceSeconds(LocalRewardedVideo::kLoadSeconds / 2);
    video.cache("energy"); // already loading: changes nothing
    EXPECT_FALSE(video.isAvailable("energy"));
    EXPECT_TRUE(journal.lines.empty());

    advanceSeconds(LocalRewardedVideo::kLoadSeconds / 2 + 0.1f);
    EXPECT_TRUE(video.isAvailable("energy"));
    EXPECT_TRUE(video.isAvailable("money"));
    EXPECT_FALSE(video.isAvailable("game_fly"));
    EXPECT_EQ(journal.lines, (Events{"received energy", "received money"}));

    video.cache("energy"); // ready already: no second load
    advanceSeconds(2.0f);
    EXPECT_EQ(journal.lines.size(), 2u);
}

TEST_F(LocalRewardedVideoTest, VideoWatchedToTheEndRewardsThenCloses) {
    makeReady("energy");
    video.show("energy");
    EXPECT_TRUE(video.isShowing());
    EXPECT_EQ(video.getShowingPlacement(), "energy");
    EXPECT_FALSE(video.isAvailable("energy")) << "a shown video is used up";
    // The listener hears of the video before the view opens, and the view receives the full length
    // of 5 seconds.
    EXPECT_EQ(journal.lines, (Events{"will present energy", "view open energy 5"}));

    // The count shown is rounded up: after 2.5 s, 2.5 s remain and the view stands at 3. It is
    // told only when the whole number changes, hence one line each for 4 and 3.
    advanceSeconds(2.5f);
    EXPECT_EQ(journal.lines, (Events{"will present energy", "view open energy 5", "view 4", "view 3"}));
    EXPECT_TRUE(video.isShowing());

    // Another full length runs 2.5 s past the end. The view gets no line for 0, and the reward
    // comes before the closing notifications, so a listener can grant it while the video still
    // counts as present.
    advanceSeconds(LocalRewardedVideo::kVideoSeconds);
    EXPECT_EQ(journal.lines,
              (Events{"will present energy", "view open energy 5", "view 4", "view 3", "view 2", "view 1",
                      "reward energy coins 1", "will dismiss energy", "view dismiss", "did dismiss energy"}));
    EXPECT_FALSE(video.isShowing());
    EXPECT_FLOAT_EQ(video.getSecondsLeft(), 0.0f);

    // The ended video's close control is stale now.
    journal.closeControl();
    advanceSeconds(1.0f);
    EXPECT_EQ(journal.lines.size(), 10u);
}

TEST_F(LocalRewardedVideoTest, VideoClosedEarlyReportsOnlyTheClosing) {
    makeReady("money");
    video.show("money");
    // 3.8 s remain, which the view shows as 4.
    advanceSeconds(1.2f);
    // Calling an empty std::function throws, so the test stops here if the view was never given a
    // callback.
    ASSERT_TRUE(journal.closeControl);
    journal.closeControl();
    EXPECT_EQ(journal.lines, (Events{"will present money", "view open money 5", "view 4", "will dismiss money",
                                     "view dismiss", "did dismiss money"}));
    EXPECT_FALSE(video.isShowing());
    // Goes beyond the moment the video would have ended, then uses the old close callback once
    // more. Neither may add to the six lines above.
    advanceSeconds(LocalRewardedVideo::kVideoSeconds + 1.0f);
    journal.closeControl();
    EXPECT_EQ(journal.lines.size(), 6u) << "no reward may follow a closed video";
}

TEST_F(LocalRewardedVideoTest, ShowWithoutAReadyVideoOrDuringOneIsIgnored) {
    std::vector<std::string> warnings;
    // The sink captures a local vector by reference and must be removed before the test returns.
    // Use EXPECT rather than ASSERT until then, because an ASSERT would return with the sink still
    // installed.
    engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) {
            warnings.push_back(line);
        }
    });
    video.show("energy");
    video.cache("energy");
    video.show("energy"); // still loading
    EXPECT_FALSE(video.isShowing());
    // One warning for a placement that was never cached and one for a placement still loading.
    EXPECT_EQ(warnings.size(), 2u);

    advanceSeconds(LocalRewardedVideo::kLoadSeconds + 0.1f);
    video.cache("money");
    advanceSeconds(LocalRewardedVideo::kLoadSeconds + 0.1f);
    journal.lines.clear();
    video.show("energy");
    video.show("money");
    engine::setLogSink({});
    EXPECT_EQ(video.getShowingPlacement(), "energy");
    EXPECT_TRUE(video.isAvailable("money")) << "a refused show must not use the video up";
    EXPECT_EQ(journal.lines, (Events{"will present energy", "view open energy 5"}));
    // The third warning comes from asking for "money" while "energy" is showing.
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(LocalRewardedVideoTest, PausedFrameLoopHoldsTheCountdown) {
    makeReady("energy");
    video.show("energy");
    engine::Director::getInstance().pause();
    advanceSeconds(LocalRewardedVideo::kVideoSeconds * 2);
    EXPECT_TRUE(video.isShowing());
    // Twice the video's length passed while paused, yet none of it was counted. After resuming,
    // the full length must run before the reward is given.
    EXPECT_FLOAT_EQ(video.getSecondsLeft(), LocalRewardedVideo::kVideoSeconds);
    engine::Director::getInstance().resume();
    advanceSeconds(LocalRewardedVideo::kVideoSeconds + 0.1f);
    EXPECT_FALSE(video.isShowing());
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "reward energy coins 1"), journal.lines.end());
}

// A listener that reloads on every close, as the game does; its reply must take effect and nothing may break.
TEST_F(LocalRewardedVideoTest, ListenerMayCacheAgainWhileTheVideoCloses) {
    // Calls back into the video from inside its own closing step. The base method runs first so
    // that the journal still gets its line.
    struct Reloader : JournalListener {
        Reloader(Journal& j, LocalRewardedVideo& v) : JournalListener(j), video(v) {}
        void onWillDismiss(const std::string& p) override {
            JournalListener::onWillDismiss(p);
            video.cache(p);
            video.show("refresh_shop"); // refused: the old video is still closing
        }
        LocalRewardedVideo& video;
    };
    // Made ready beforehand, so the show inside the listener can be refused only because a video
    // is still closing, not for lack of a loaded one.
    makeReady("refresh_shop");
    makeReady("energy");
    // Takes the place of the fixture's listener; the journaling view stays.
    video.setListener(std::make_shared<Reloader>(journal, video));
    video.show("energy");
    advanceSeconds(LocalRewardedVideo::kVideoSeconds + 0.1f);
    EXPECT_FALSE(video.isShowing());
    EXPECT_TRUE(video.isAvailable("refresh_shop"));
    // The cache request made during the closing must have started a real load, which ends here
    // with "received energy" as the newest line.
    advanceSeconds(LocalRewardedVideo::kLoadSeconds + 0.1f);
    EXPECT_TRUE(video.isAvailable("energy"));
    EXPECT_EQ(journal.lines.back(), "received energy");
}

TEST(RewardedVideoInstall, LocalByDefaultAndReplaceable) {
    RewardedVideo::resetInstance();
    EXPECT_NE(dynamic_cast<LocalRewardedVideo*>(&RewardedVideo::getInstance()), nullptr);
    auto manual = engine::services::ManualRewardedVideo::install();
    EXPECT_EQ(&RewardedVideo::getInstance(), manual.get());
    RewardedVideo::resetInstance();
    EXPECT_NE(dynamic_cast<LocalRewardedVideo*>(&RewardedVideo::getInstance()), nullptr);
    // Leaves no instance behind for tests that run later in the same process.
    RewardedVideo::resetInstance();
    engine::testing::resetEngine();
}

TEST(ManualRewardedVideo, RecordsRequestsAndDeliversWhatTheTestSays) {
    Journal journal;
    engine::services::ManualRewardedVideo video;
    video.setListener(std::make_shared<JournalListener>(journal));
    video.cache("energy");
    video.show("energy");
    EXPECT_EQ(video.getCacheRequests(), (Events{"energy"}));
    EXPECT_EQ(video.getShowRequests(), (Events{"energy"}));
    // Requests to the double are only recorded. Caching does not make a placement available; the
    // test sets that itself.
    EXPECT_FALSE(video.isAvailable("energy"));
    video.setAvailable("energy", true);
    EXPECT_TRUE(video.isAvailable("energy"));

    video.playToEnd("energy", "gems", 3);
    video.closeEarly("money");
    video.deliverFailed("money", "no fill");
    video.deliverReceived("money");
    video.deliverWillLeaveApplication("money");
    // Ten lines: four from the full play, three from the early close, which lacks the reward, and
    // three single deliveries.
    EXPECT_EQ(journal.lines, (Events{"will present energy", "reward energy gems 3", "will dismiss energy",
                                     "did dismiss energy", "will present money", "will dismiss money",
                                     "did dismiss money", "failed money no fill", "received money", "leave money"}));
    // Without a listener, playing a video must be harmless and add nothing to those ten lines.
    video.setListener(nullptr);
    video.playToEnd("energy");
    EXPECT_EQ(journal.lines.size(), 10u);
}

} // namespace
