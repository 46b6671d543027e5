#pragma once

#include "engine/audio/AudioBackend.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

// A silent backend for tests and machines without a sound device. It keeps the state a real device would
// have, so tests can read what the game asked for: the current track, whether it loops, is paused, its volume,
// every effect played and the looping effects still running. A one-shot effect ends at once (there is no
// sound to wait for), so it shows in the history but not among the running ones.
class NullAudioBackend : public AudioBackend {
public:
    struct Effect {
        unsigned int id = 0;
        std::string path;
        EffectParams params;
        bool paused = false;
    };

    const char* getName() const override { return "null"; }

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return _musicOn && !_musicPaused; }
    void setMusicVolume(float volume) override { _musicVolume = volume; }

    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, const EffectParams& params) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override { _running.clear(); }

    // The track last started; empty once stopped.
    const std::string& getMusicPath() const { return _musicPath; }
    bool isMusicLooping() const { return _musicLoop; }
    bool isMusicPaused() const { return _musicOn && _musicPaused; }
    float getMusicVolume() const { return _musicVolume; }
    const std::set<std::string>& getPreloadedMusic() const { return _preloadedMusic; }
    const std::set<std::string>& getPreloadedEffects() const { return _preloadedEffects; }
    const std::vector<Effect>& getPlayedEffects() const { return _played; }
    const std::vector<Effect>& getRunningEffects() const { return _running; }

private:
    std::string _musicPath;
    bool _musicOn = false;
    bool _musicLoop = false;
    bool _musicPaused = false;
    float _musicVolume = 1.0f;
    std::set<std::string> _preloadedMusic;
    std::set<std::string> _preloadedEffects;
    std::vector<Effect> _played;
    std::vector<Effect> _running;
    unsigned int _nextId = 1;
};

} // namespace engine
