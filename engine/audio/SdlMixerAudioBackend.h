#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

// Sound through SDL_mixer on the default output device: one music stream and 32 effect channels. Decoded
// tracks and effects are cached by path until unloaded. Pitch is made by resampling a copy of the effect
// (kept per pitch step), because SDL_mixer has no playback-rate control.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the device; nullptr, with the reason in error, when there is none (SDL_AUDIODRIVER picks the
    // driver). The ALSA library's own error prints are dropped: the reason says it once.
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string* error = nullptr);
    ~SdlMixerAudioBackend() override;

    const char* getName() const override { return "SDL_mixer"; }

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, const EffectParams& params) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

private:
    struct Impl;
    explicit SdlMixerAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
