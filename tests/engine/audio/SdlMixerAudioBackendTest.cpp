/*
 * Runs the SDL_mixer backend against real decoding and mixing, with generated sine tones as sounds
 * and a text file as one that cannot be decoded. Most checks call the backend directly and read
 * its playing state or the ids it returns. The last test moves the backend into an AudioEngine to
 * check both layers together.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include "WavFile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::SdlMixerAudioBackend;

// Runs against SDL's dummy driver (the test process selects it), which consumes samples in real time without a device.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = engine::testing::makeTempDirectory("sdl-audio");
        auto& files = engine::FileUtils::getInstance();
        files.writeStringToFile(koboru_test::sineWav(0.5f), dir + "tone.wav");
        files.writeStringToFile(koboru_test::sineWav(0.3f, 11025, 220.0f), dir + "low.wav");
        files.writeStringToFile("this is not a sound", dir + "text.wav");
        backend = SdlMixerAudioBackend::open();
        if (!backend) {
            // Skipping inside SetUp also keeps the test body from running, so the tests can use
            // backend without a null check.
            GTEST_SKIP() << "SDL_mixer could not open the dummy driver";
        }
    }

    std::string dir;
    std::unique_ptr<SdlMixerAudioBackend> backend;
};

TEST_F(SdlMixerAudioBackendTest, MusicStatesFollowTheMixer) {
    ASSERT_TRUE(backend->playMusic(dir + "tone.wav", true));
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->pauseMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
    backend->resumeMusic();
    EXPECT_TRUE(backend->isMusicPlaying());

    // The failing file must be rejected before the current track is touched, which the playing
    // check after it confirms.
    EXPECT_FALSE(backend->playMusic(dir + "text.wav", true));
    EXPECT_FALSE(backend->preloadMusic(dir + "text.wav"));
    EXPECT_TRUE(backend->isMusicPlaying()) << "an undecodable track must leave the current one playing";

    backend->setMusicVolume(0.5f);
    backend->stopMusic(true);
    EXPECT_FALSE(backend->isMusicPlaying());
    // Released, so this decodes again from the file.
    ASSERT_TRUE(backend->playMusic(dir + "tone.wav", true));
    EXPECT_TRUE(backend->isMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, EffectsPlayAtAnyPitchAndStopSafely) {
    ASSERT_TRUE(backend->preloadEffect(dir + "tone.wav"));
    EXPECT_FALSE(backend->preloadEffect(dir + "text.wav"));
    EXPECT_EQ(backend->playEffect(dir + "text.wav", {}), 0u);

    std::vector<unsigned int> ids;
    // Pitch 2 appears twice, so the same sound at the same pitch plays on two channels at once and
    // must still get two ids.
    for (float pitch : {1.0f, 2.0f, 0.5f, 1.37f, 2.0f}) {
        engine::EffectParams p;
        p.loop = true;
        p.pitch = pitch;
        p.pan = pitch > 1.0f ? 0.5f : -0.5f;
        p.gain = 0.7f;
        const unsigned int id = backend->playEffect(dir + "tone.wav", p);
        EXPECT_NE(id, 0u) << pitch;
        ids.push_back(id);
    }
    // std::unique compares only neighbours, so the ids are sorted first. It returns the end when
    // no two are equal.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "ids must be distinct";

    backend->pauseAllEffects();
    backend->resumeAllEffects();
    backend->stopEffect(ids[0]);
    // Unloading halts the channels that still play it, so its buffers can go.
    backend->unloadEffect(dir + "tone.wav");
    // This sound was never preloaded, so playing it has to load it on demand, and it must work
    // right after the other was unloaded.
    EXPECT_NE(backend->playEffect(dir + "low.wav", {}), 0u);
    backend->stopAllEffects();
}

TEST_F(SdlMixerAudioBackendTest, EngineOnTheMixerIgnoresMissingFiles) {
    // The fixture's pointer is empty after this move, so the rest of the test goes through the
    // engine.
    engine::AudioEngine audio(std::move(backend));
    engine::FileUtils::getInstance().setSearchPaths({dir});
    audio.playBackgroundMusic("tone.wav", true);
    // The missing track must not replace the tone that is already playing.
    audio.playBackgroundMusic("missing.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playEffect("missing.wav"), 0u);
    EXPECT_NE(audio.playEffect("low.wav"), 0u);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    engine::testing::resetEngine();
}

} // namespace
