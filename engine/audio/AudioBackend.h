#pragma once

#include <string>

namespace engine {

// How one sound effect plays. Values reach the backend already clamped by the AudioEngine.
struct EffectParams {
    bool loop = false;
    // Playback rate: 2 is an octave up and half as long (0.5 … 2).
    float pitch = 1.0f;
    // -1 full left, 0 centre, 1 full right.
    float pan = 0.0f;
    // 0 silent … 1 full volume.
    float gain = 1.0f;
};

// What the AudioEngine needs of a sound output. Paths are resolved files that exist; a backend that cannot
// decode one logs it and reports failure. Effect ids are never 0, so 0 can mean "nothing played".
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* getName() const = 0;

    virtual bool preloadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    // release also forgets the decoded track.
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music sounds: false when stopped, finished or paused.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual unsigned int playEffect(const std::string& path, const EffectParams& params) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
};

} // namespace engine
