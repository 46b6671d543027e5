/*
 * Turns asset names and loose numbers into calls on whichever backend is installed. A play or
 * preload request goes through resolve first and ends there when the name has no path; volume,
 * pitch, pan and gain are clamped, so the backend gets finite values in range. The constructor and
 * setBackend both leave _backend non-null, which is why the other methods use it unchecked. The
 * music volume is kept here too, so it survives a change of backend.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinPitch = 0.5f;
constexpr float kMaxPitch = 2.0f;

// The slot lives inside a function so that it is built on first use, whatever the order of static
// initialisation elsewhere.
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

// The finite test is needed because std::clamp would hand NaN back unchanged. Infinity takes the
// fallback as well, not the nearer bound.
float clampOr(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        std::string error;
        std::unique_ptr<AudioBackend> backend = SdlMixerAudioBackend::open(&error);
        if (!backend) {
            // One line: the game plays on in silence.
            logAt(LogLevel::Warning, "audio: no sound device (%s), sound is off", error.c_str());
            backend = std::make_unique<NullAudioBackend>();
        }
        slot = std::make_unique<AudioEngine>(std::move(backend));
    }
    return *slot;
}

// References obtained from getInstance dangle after this; the next getInstance call opens a
// backend again.
void AudioEngine::destroyInstance() {
    instanceSlot().reset();
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) {
    setBackend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>());
}

// A null argument leaves the current backend in place.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        return;
    }
    // Empty only during the constructor's call, when there is nothing to stop yet.
    if (_backend) {
        _backend->stopMusic(true);
        _backend->stopAllEffects();
    }
    // The old backend goes first: two SDL_mixer backends cannot hold the device at once.
    _backend.reset();
    _backend = std::move(backend);
    _backend->setMusicVolume(_musicVolume);
}

std::string AudioEngine::resolve(const std::string& file, const char* what) {
    // An empty name skips the lookup and counts as not found.
    std::string path = file.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        logAt(LogLevel::Warning, "audio: %s \"%s\" not found", what, file.c_str());
    }
    return path;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    const std::string path = resolve(file, "music");
    if (!path.empty()) {
        _backend->preloadMusic(path);
    }
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = resolve(file, "music");
    if (!path.empty()) {
        _backend->playMusic(path, loop);
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    _backend->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    _backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _backend->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampOr(volume, 0.0f, 1.0f, 1.0f);
    _backend->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadEffect(const std::string& file) {
    const std::string path = resolve(file, "effect");
    if (!path.empty()) {
        _backend->preloadEffect(path);
    }
}

void AudioEngine::unloadEffect(const std::string& file) {
    // Does the lookup itself instead of calling resolve, so unloading a name without a path logs
    // no warning.
    const std::string path = file.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) {
        _backend->unloadEffect(path);
    }
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string path = resolve(file, "effect");
    if (path.empty()) {
        return 0;
    }
    EffectParams params;
    params.loop = loop;
    // A pitch of 3 becomes 2, while NaN becomes 1.
    params.pitch = clampOr(pitch, kMinPitch, kMaxPitch, 1.0f);
    params.pan = clampOr(pan, -1.0f, 1.0f, 0.0f);
    params.gain = clampOr(gain, 0.0f, 1.0f, 1.0f);
    return _backend->playEffect(path, params);
}

void AudioEngine::stopEffect(unsigned int id) {
    _backend->stopEffect(id);
}

void AudioEngine::pauseAllEffects() {
    _backend->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    _backend->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    _backend->stopAllEffects();
}

} // namespace engine
