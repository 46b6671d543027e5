/*
 * Exercises AudioEngine on top of a null backend that records what it is asked to do instead of
 * making sound. Calls go into the engine with names relative to the asset root, and the tests then
 * read from the backend which full paths and adjusted parameters arrived. The fixture also
 * collects log lines of warning level or above, so a test can demand either silence or exactly one
 * message. The engine owns the backend; the fixture keeps only a raw pointer for inspection.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::AudioEngine;
using engine::NullAudioBackend;

// An asset root holding two tracks and two effects (content does not matter to the null backend), and the
// engine's log captured.
class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngineTest() {
        root = engine::testing::makeTempDirectory("audio");
        auto& files = engine::FileUtils::getInstance();
        for (const char* name : {"sounds/space.mp3", "sounds/room.mp3", "sounds/coin.wav", "sounds/jump.wav"}) {
            files.writeStringToFile("sound", root + name);
        }
        files.setSearchPaths({root});
        auto backend = std::make_unique<NullAudioBackend>();
        // The raw pointer must be taken before the move empties the unique_ptr. It is usable only
        // while the engine still holds this backend.
        null = backend.get();
        audio = std::make_unique<AudioEngine>(std::move(backend));
        // The sink captures the fixture, so the destructor has to remove it before the warnings
        // vector goes away.
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) {
                warnings.push_back(line);
            }
        });
    }
    ~AudioEngineTest() override {
        engine::setLogSink({});
        engine::testing::resetEngine();
    }
    std::string full(const std::string& name) const { return root + name; }

    std::string root;
    NullAudioBackend* null = nullptr;
    std::unique_ptr<AudioEngine> audio;
    std::vector<std::string> warnings;
};

TEST_F(AudioEngineTest, BackgroundMusicPlaysPausesResumesAndStops) {
    audio->playBackgroundMusic("sounds/space.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The engine resolves the name against the search path, so the backend sees the full path.
    EXPECT_EQ(null->getMusicPath(), full("sounds/space.mp3"));
    EXPECT_TRUE(null->isMusicLooping());

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(null->isMusicPaused());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // A new track replaces the old one, and starts unpaused even if the old one was paused.
    audio->pauseBackgroundMusic();
    // Looping is left at its default here, and the backend must report false although the previous
    // track looped.
    audio->playBackgroundMusic("sounds/room.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(null->getMusicPath(), full("sounds/room.mp3"));
    EXPECT_FALSE(null->isMusicLooping());

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // With no track loaded, pause and resume must have no effect. A paused flag kept after the
    // stop could otherwise let resume start the track again.
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "resume must not restart a stopped track";

    audio->preloadBackgroundMusic("sounds/space.mp3");
    EXPECT_EQ(null->getPreloadedMusic().count(full("sounds/space.mp3")), 1u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "preloading must not play";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioEngineTest, MusicVolumeIsClampedAndSurvivesABackendChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Volumes are clamped to [0, 1], so 1.5 becomes 1 and -0.5 becomes 0. NaN falls back to full
    // volume, and needs its own row because comparisons with it are false and a plain clamp could
    // let it through.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {nan, 1.0f}, {0.0f, 0.0f}};
    for (const auto& [given, expected] : cases) {
        audio->setBackgroundMusicVolume(given);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), expected) << given;
        EXPECT_FLOAT_EQ(null->getMusicVolume(), expected) << given;
    }
    audio->setBackgroundMusicVolume(0.4f);
    auto next = std::make_unique<NullAudioBackend>();
    NullAudioBackend* second = next.get();
    // The engine keeps the volume itself and must hand it to the new backend without being asked.
    // The test reads only the second backend from here on, as the first has left the engine.
    audio->setBackend(std::move(next));
    EXPECT_FLOAT_EQ(second->getMusicVolume(), 0.4f);
}

TEST_F(AudioEngineTest, EffectsKeepTheirParametersAndFollowPauseResumeStop) {
    // Pitch 3 is limited to 2 and pan -2 to -1, while gain 0.5 is in range and passes unchanged.
    // The second loop below does the same for gain, where 2 becomes 1.
    const unsigned int loopId = audio->playEffect("sounds/coin.wav", true, 3.0f, -2.0f, 0.5f);
    const unsigned int onceId = audio->playEffect("sounds/jump.wav");
    const unsigned int secondLoop = audio->playEffect("sounds/jump.wav", true, 0.8f, 0.25f, 2.0f);
    EXPECT_NE(loopId, 0u);
    EXPECT_NE(onceId, 0u);
    EXPECT_NE(loopId, onceId);

    ASSERT_EQ(null->getPlayedEffects().size(), 3u);
    const auto& first = null->getPlayedEffects()[0];
    EXPECT_EQ(first.path, full("sounds/coin.wav"));
    EXPECT_TRUE(first.params.loop);
    EXPECT_FLOAT_EQ(first.params.pitch, 2.0f);
    EXPECT_FLOAT_EQ(first.params.pan, -1.0f);
    EXPECT_FLOAT_EQ(first.params.gain, 0.5f);
    // Checks the defaults a caller gets by naming only the file: no loop, normal pitch, centred,
    // full gain.
    const auto& once = null->getPlayedEffects()[1];
    EXPECT_FALSE(once.params.loop);
    EXPECT_FLOAT_EQ(once.params.pitch, 1.0f);
    EXPECT_FLOAT_EQ(once.params.pan, 0.0f);
    EXPECT_FLOAT_EQ(once.params.gain, 1.0f);
    EXPECT_FLOAT_EQ(null->getPlayedEffects()[2].params.gain, 1.0f);
    EXPECT_FLOAT_EQ(null->getPlayedEffects()[2].params.pan, 0.25f);
    // The backend logs all three effects as played but lists only the two loops as running, since
    // the one-shot has no lasting state there.
    ASSERT_EQ(null->getRunningEffects().size(), 2u);

    audio->pauseAllEffects();
    for (const auto& e : null->getRunningEffects()) {
        EXPECT_TRUE(e.paused);
    }
    audio->resumeAllEffects();
    for (const auto& e : null->getRunningEffects()) {
        EXPECT_FALSE(e.paused);
    }
    // Stopping by id must leave the other loop alone, which the surviving id proves.
    audio->stopEffect(loopId);
    ASSERT_EQ(null->getRunningEffects().size(), 1u);
    EXPECT_EQ(null->getRunningEffects()[0].id, secondLoop);
    audio->stopAllEffects();
    EXPECT_TRUE(null->getRunningEffects().empty());

    // Both files already count as loaded from being played, so unloading the jump sound leaves
    // just the coin in the set.
    audio->preloadEffect("sounds/coin.wav");
    audio->unloadEffect("sounds/jump.wav");
    EXPECT_EQ(null->getPreloadedEffects(), (std::set<std::string>{full("sounds/coin.wav")}));
}

TEST_F(AudioEngineTest, MissingFilesAreLoggedAndIgnored) {
    // Starts a looping track and a looping effect first, so the end of the test can show that
    // failed calls disturbed neither.
    audio->playBackgroundMusic("sounds/space.mp3", true);
    const unsigned int running = audio->playEffect("sounds/coin.wav", true);
    const size_t playedBefore = null->getPlayedEffects().size();

    struct Case {
        const char* name;
        std::function<void(const std::string&)> call;
    };
    // Each entry wraps one engine call that takes a file name, so the same checks run on all four.
    // Playing an effect must also return 0, the id that stands for no effect.
    const Case calls[] = {
        {"play music", [&](const std::string& f) { audio->playBackgroundMusic(f, false); }},
        {"preload music", [&](const std::string& f) { audio->preloadBackgroundMusic(f); }},
        {"play effect", [&](const std::string& f) { EXPECT_EQ(audio->playEffect(f), 0u); }},
        {"preload effect", [&](const std::string& f) { audio->preloadEffect(f); }},
    };
    for (const Case& c : calls) {
        for (const std::string file : {"sounds/none.mp3", ""}) {
            SCOPED_TRACE(std::string(c.name) + " '" + file + "'");
            // Cleared per call, so the count below belongs to this call alone.
            warnings.clear();
            c.call(file);
            ASSERT_EQ(warnings.size(), 1u);
            // The name is searched for with its quotes, which ties the message to the name exactly
            // as it was passed.
            EXPECT_NE(warnings[0].find("\"" + file + "\""), std::string::npos) << warnings[0];
        }
    }
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(null->getMusicPath(), full("sounds/space.mp3"));
    EXPECT_TRUE(null->isMusicLooping());
    EXPECT_EQ(null->getPlayedEffects().size(), playedBefore);
    ASSERT_EQ(null->getRunningEffects().size(), 1u);
    EXPECT_EQ(null->getRunningEffects()[0].id, running);
    // Playing also marks a file as loaded, so the one entry comes from the track started above,
    // and the failed preloads added nothing.
    EXPECT_EQ(null->getPreloadedMusic().size(), 1u);
    EXPECT_EQ(null->getPreloadedEffects().size(), 1u);
}

} // namespace
