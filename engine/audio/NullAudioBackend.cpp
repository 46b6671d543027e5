/*
 * Records requests in plain members and makes no sound. Preload and play calls report success
 * without opening the path, whatever it names. Playing also marks the path as preloaded, as
 * loading into a cache would.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

bool NullAudioBackend::preloadMusic(const std::string& path) {
    _preloadedMusic.insert(path);
    return true;
}

bool NullAudioBackend::playMusic(const std::string& path, bool loop) {
    _preloadedMusic.insert(path);
    _musicPath = path;
    _musicLoop = loop;
    _musicOn = true;
    _musicPaused = false;
    return true;
}

void NullAudioBackend::stopMusic(bool release) {
    if (release) {
        // Must run before the path is cleared, since the path tells which track to drop.
        _preloadedMusic.erase(_musicPath);
    }
    _musicPath.clear();
    _musicOn = false;
    _musicPaused = false;
}

void NullAudioBackend::pauseMusic() {
    if (_musicOn) {
        _musicPaused = true;
    }
}

void NullAudioBackend::resumeMusic() {
    _musicPaused = false;
}

bool NullAudioBackend::preloadEffect(const std::string& path) {
    _preloadedEffects.insert(path);
    return true;
}

void NullAudioBackend::unloadEffect(const std::string& path) {
    _preloadedEffects.erase(path);
    // Looping effects stop along with their file; the history in _played keeps its entries.
    std::erase_if(_running, [&](const Effect& e) { return e.path == path; });
}

unsigned int NullAudioBackend::playEffect(const std::string& path, const EffectParams& params) {
    _preloadedEffects.insert(path);
    Effect effect{_nextId++, path, params, false};
    // The history holds its own copy, so pausing later changes only the one in _running.
    _played.push_back(effect);
    if (params.loop) {
        _running.push_back(effect);
    }
    return effect.id;
}

void NullAudioBackend::stopEffect(unsigned int id) {
    std::erase_if(_running, [&](const Effect& e) { return e.id == id; });
}

void NullAudioBackend::pauseAllEffects() {
    for (auto& e : _running) {
        e.paused = true;
    }
}

void NullAudioBackend::resumeAllEffects() {
    for (auto& e : _running) {
        e.paused = false;
    }
}

} // namespace engine
