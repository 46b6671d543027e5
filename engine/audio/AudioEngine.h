#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

// The game's one entry to sound: a background track and sound effects, by asset name. Names are resolved
// through FileUtils; a name that resolves to nothing, or a file the backend cannot decode, is logged and
// ignored, leaving what was playing untouched. Values outside their range are clamped (volume and gain 0 … 1,
// pitch 0.5 … 2, pan -1 … 1); a value that is not a number reads as its default. Main thread only.
class AudioEngine {
public:
    // The process-wide engine, created on first use with the SDL_mixer backend, or the null backend when no
    // sound device opens.
    static AudioEngine& getInstance();
    static void destroyInstance();

    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    // Stops everything on the old backend and hands the music volume to the new one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() const { return *_backend; }

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // The effect's id, or 0 when nothing plays.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

private:
    // The file's full path, or empty after logging that it is missing.
    static std::string resolve(const std::string& file, const char* what);

    std::unique_ptr<AudioBackend> _backend;
    float _musicVolume = 1.0f;
};

} // namespace engine
