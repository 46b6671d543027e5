/*
 * Checks the application's start-up order, its engine settings and random seed, and what going to
 * the background and back does to the clock, the frame loop and the sound. A subclass of the
 * application notes the name of each start-up step and then, except for the clock, runs the real
 * step, so the order can be compared as one list. The fixture clears the archive key, clock and
 * handlers that would otherwise pass from test to test, and points the clock at a closed port. A
 * test that wants an answer names its own loopback server first.
 */
#include "app/GameApplication.h"
#include "app/HomeScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/TextureArchive.h"
#include "engine/services/RecordingServices.h"
#include "record/TimeStamp.h"
#include "services/ADHander.h"
#include "services/FBHandler.h"
#include "tests/ui/UiTestSupport.h"

#include "LoopbackHttpServer.h"

#include <gmock/gmock.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Notes each start-up step as it begins, and what the engine looks like at the steps that depend on earlier ones.
class WatchedApplication : public Koboru::GameApplication {
public:
    std::vector<std::string> steps;
    bool keyBeforeSheets = false;
    bool catalogueBeforeSheets = false;

protected:
    void InitServices() override {
        steps.push_back("services");
        GameApplication::InitServices();
    }
    void ConfigureEngine() override {
        steps.push_back("engine");
        GameApplication::ConfigureEngine();
    }
    void StartClock() override { steps.push_back("clock"); } // no request leaves the test
    void SetArchiveKey() override {
        steps.push_back("archive key");
        GameApplication::SetArchiveKey();
    }
    void LoadCatalogues() override {
        steps.push_back("catalogues");
        GameApplication::LoadCatalogues();
    }
    void SeedRandom() override {
        steps.push_back("random");
        GameApplication::SeedRandom();
    }
    void LoadSheets() override {
        // Read before the real step runs, so the flags show what the earlier steps had already
        // done by the time the sheets are loaded.
        keyBeforeSheets = engine::TextureArchive::hasArchiveKey();
        // The text comes from the language files the fixture writes. Both languages hold the same
        // value, so the check doesn't depend on which one is selected.
        catalogueBeforeSheets = LanguageHelper::getString("yes") == "Yes, shipped";
        steps.push_back("sheets");
        GameApplication::LoadSheets();
    }
    void CreateHandlers() override {
        steps.push_back("handlers");
        GameApplication::CreateHandlers();
    }
    bool RunFirstScene() override {
        steps.push_back("first scene");
        return GameApplication::RunFirstScene();
    }
};

class GameApplicationTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        engine::TextureArchive::clearArchiveKey();
        // The old clock goes before the address is set on the next line; in the other order the
        // address would be lost with the old instance.
        Koboru::TimeStamp::destroyInstance();
        clock().setServerUrl(closed());
        // These are the only catalogue files the fixture writes; it adds no sprite sheets, which
        // the test for missing sheets relies on.
        writeAsset("lang/en.json", R"({"yes": "Yes, shipped"})");
        writeAsset("lang/cht.json", R"({"yes": "Yes, shipped"})");
    }
    void TearDown() override {
        Koboru::ADHander::destroyInstance();
        Koboru::FBHandler::destroyInstance();
        engine::TextureArchive::clearArchiveKey();
        Koboru::TimeStamp::destroyInstance();
        UiTest::TearDown();
    }

    static Koboru::TimeStamp& clock() { return Koboru::TimeStamp::getInstance(); }
    static std::string closed() {
        return "http://127.0.0.1:" + std::to_string(koboru_test::LoopbackHttpServer::closedPort()) + "/";
    }
    // Frames until the clock has a time (or a guard against a hang runs out).
    static bool waitForTime() {
        // The limit is in real time because the answer crosses a real socket. The loop ends as
        // soon as the clock has a time, so the 20 seconds are spent only when no answer comes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (clock().Get() == 0 && std::chrono::steady_clock::now() < deadline) {
            engine::testing::advanceFrames(1);
            // The short sleep gives the server and the request time to proceed instead of spinning
            // through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return clock().Get() != 0;
    }
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

TEST_F(GameApplicationTest, StartUpRunsItsStepsInOrderAndConfiguresTheEngine) {
    auto services = engine::services::RecordingServices::install();
    engine::Director& director = engine::Director::getInstance();
    // Scale 1 and 30 frames a second differ from the expected 2 and 60, so the checks below pass
    // only if start-up really sets them.
    director.setContentScaleFactor(1.0f);
    director.setAnimationInterval(1.0f / 30.0f);
    WatchedApplication app;
    // The two readings enclose the moment of seeding, which may fall on either side of a change of
    // second.
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const std::time_t after = std::time(nullptr);

    EXPECT_THAT(app.steps, ElementsAre("services", "engine", "clock", "archive key", "catalogues", "random", "sheets",
                                       "handlers", "first scene"));
    EXPECT_EQ(services->inits().size(), 1u);
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 2.0f);
    EXPECT_EQ(director.getDesignResolutionSize(), (engine::Size{640, 360}));
    EXPECT_TRUE(app.keyBeforeSheets);
    EXPECT_TRUE(app.catalogueBeforeSheets);

    // Seeded with the calendar time: the next draw is that of a generator seeded with one of these seconds.
    const int32_t drawn = engine::Random::shared().next();
    bool matches = false;
    // If the readings are 100 and 101, seeds 100 and 101 are both tried. The comparison is with
    // the first draw, so it also needs the steps after the seeding to take no number from the
    // shared generator.
    for (std::time_t t = before; t <= after; ++t) {
        matches = matches || engine::Random(static_cast<int64_t>(t)).next() == drawn;
    }
    EXPECT_TRUE(matches);

    // The first scene is looked up after one frame, which lets the Director put it on the stage.
    engine::testing::advanceFrames(1);
    engine::Scene* running = director.getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<Koboru::HomeScene*>(running->getChildren().front()), nullptr);
}

TEST_F(GameApplicationTest, AFixedSeedReplacesTheCalendarTime) {
    WatchedApplication app;
    app.setFixedSeed(12345);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Holds only while nothing between the seeding and this line draws from the shared generator.
    EXPECT_EQ(engine::Random::shared().next(), engine::Random(12345).next());
}

TEST_F(GameApplicationTest, MissingSheetsAreLoggedAndStartUpStillSucceeds) {
    std::vector<std::string> lines;
    engine::setLogSink([&lines](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    WatchedApplication app;
    // Expected, not asserted: a fatal failure would return here and leave the log sink pointing at
    // the destroyed list of lines.
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    engine::setLogSink({});
    int missing = 0;
    for (const std::string& line : lines) {
        missing += line.find("cannot load the sprite sheet") != std::string::npos ? 1 : 0;
    }
    // One line for each sheet that cannot be loaded, so this number has to change along with the
    // set of sheets start-up asks for.
    EXPECT_EQ(missing, 29);
}

TEST_F(GameApplicationTest, StartUpAsksTheClockServerAndNothingWaitsForIt) {
    koboru_test::LoopbackHttpServer server([](const std::string&) {
        return koboru_test::LoopbackHttpServer::answer(200, "OK", {"Date: Fri, 25 Dec 2026 10:00:00 GMT"}, "");
    });
    clock().setServerUrl(server.url("/"));
    // The plain application is used here because the watched one replaces the clock step and would
    // send no request.
    Koboru::GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // No frame has run since the launch, so a clock still at 0 shows that start-up returned
    // without waiting for the answer.
    EXPECT_EQ(clock().Get(), 0);
    EXPECT_TRUE(waitForTime());
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(GameApplicationTest, BackgroundForgetsTheClockAndForegroundAsksAgain) {
    koboru_test::LoopbackHttpServer server([](const std::string&) {
        return koboru_test::LoopbackHttpServer::answer(200, "OK", {"Date: Fri, 25 Dec 2026 10:00:00 GMT"}, "");
    });
    clock().setServerUrl(server.url("/"));
    // Gives the clock a time first, so that there is something to forget. This is the first of the
    // two requests counted at the end.
    clock().Update();
    ASSERT_TRUE(waitForTime());
    WatchedApplication app;
    app.applicationDidEnterBackground();
    EXPECT_EQ(clock().Get(), 0);
    EXPECT_EQ(clock().GetDay(), 0);
    // The watched application's own clock step sends nothing, so the second request shows that the
    // return to the foreground asks the clock by another way.
    app.applicationWillEnterForeground();
    EXPECT_EQ(clock().Get(), 0); // until the answer arrives
    EXPECT_TRUE(waitForTime());
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(GameApplicationTest, BackgroundStopsTheFrameLoopAndPausesSoundForegroundUndoesIt) {
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The pointer is taken before the move, after which the audio engine owns the backend; the
    // test only looks through it.
    engine::NullAudioBackend* audio = backend.get();
    engine::AudioEngine::getInstance().setBackend(std::move(backend));
    writeAsset("sounds/tune.mp3", "tune");
    // Music has to be playing beforehand, or the paused state would have nothing to show.
    engine::AudioEngine::getInstance().playBackgroundMusic("sounds/tune.mp3", true);
    WatchedApplication app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    EXPECT_TRUE(audio->isMusicPaused());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
    EXPECT_FALSE(audio->isMusicPaused());
}

} // namespace
