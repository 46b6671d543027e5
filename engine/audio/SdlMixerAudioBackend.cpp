/*
 * Plays music and effects through SDL_mixer, whose device, music stream and channels are global to
 * the process. open acquires them step by step and the destructor gives them back in reverse,
 * after freeing the cached sounds. Play calls load a file on first use and find it by path
 * afterwards; an effect also passes through chunkFor, which picks the original or a resampled
 * chunk. Effect ids are the backend's own: channelIds links each mixer channel to the id last
 * started on it, and stopEffect searches that table.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include "engine/audio/PitchShift.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 2048;
// Sizes both the mixer's channel pool and channelIds, so a channel number can index the table
// directly.
constexpr int kEffectChannels = 32;
// Pitches are rounded to this step, which bounds the resampled copies kept per effect.
constexpr float kPitchStep = 0.05f;

// The ALSA library's error handler: file, line, function, error number, printf format and its arguments.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void alsaErrorIgnored(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library prints its own errors straight to standard error, a dozen lines on a machine without a
// sound card, before SDL reports the one failure that matters (which the caller logs). They are dropped. The
// library is the one SDL loads (a process holds one copy), reached by name so the build needs no ALSA headers;
// the handle is kept so the handler outlives SDL's own load and unload.
void silenceAlsaErrors() {
    // Set before the attempt, so a missing library is not looked for again on the next open.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) {
        return;
    }
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(alsaErrorIgnored);
    }
}

// Owns its chunks without a destructor: freeEffect has to run before an entry is dropped.
struct Effect {
    Mix_Chunk* chunk = nullptr;
    std::map<int, Mix_Chunk*> pitched; // by pitch in steps
};

} // namespace

// Holds the caches and the channel table. The raw SDL_mixer pointers in the maps are owned here
// and freed by stopMusic, unloadEffect or the backend's destructor.
struct SdlMixerAudioBackend::Impl {
    std::unordered_map<std::string, Mix_Music*> music;
    std::string currentMusic;
    std::unordered_map<std::string, Effect> effects;
    // Index is the mixer channel, value the id last started there, 0 for none. A sound that ends
    // by itself leaves its id behind, so a non-zero entry does not mean the channel is playing.
    std::vector<unsigned int> channelIds = std::vector<unsigned int>(kEffectChannels, 0);
    unsigned int nextId = 1;
    // What the device really runs at, filled in by open; it may differ from the constants asked
    // for.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    bool pitchWarned = false;

    // A failed load is not cached, so the next call tries the file again and logs again.
    Mix_Music* loadMusic(const std::string& path) {
        auto it = music.find(path);
        if (it != music.end()) {
            return it->second;
        }
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) {
            logAt(LogLevel::Warning, "audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        music.emplace(path, m);
        return m;
    }

    // The pointer returned stays valid while other effects are added, because unordered_map does
    // not move its elements when it rehashes. Erasing the entry ends it.
    Effect* loadEffect(const std::string& path) {
        auto it = effects.find(path);
        if (it != effects.end()) {
            return &it->second;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            logAt(LogLevel::Warning, "audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        return &effects.emplace(path, Effect{chunk, {}}).first->second;
    }

    // Picks the chunk to play for a pitch. The pitch is turned into whole steps: 1.52 / 0.05
    // rounds to 30, which is resampled at 1.5, while 1.02 rounds to 20, the same as pitch 1, and
    // uses the original. When a copy cannot be made, the original plays instead of nothing.
    Mix_Chunk* chunkFor(Effect& effect, float pitch) {
        const int steps = static_cast<int>(std::lround(pitch / kPitchStep));
        if (steps == static_cast<int>(std::lround(1.0f / kPitchStep))) {
            return effect.chunk;
        }
        // shiftPitch reads the samples as native 16-bit integers, so another output format cannot
        // be resampled here.
        if (format != AUDIO_S16SYS) {
            if (!pitchWarned) {
                logAt(LogLevel::Warning, "audio: pitch needs 16-bit output; playing at pitch 1");
                pitchWarned = true;
            }
            return effect.chunk;
        }
        auto it = effect.pitched.find(steps);
        if (it != effect.pitched.end()) {
            return it->second;
        }
        // alen counts bytes. In 16-bit stereo a frame takes 4, so 4000 bytes are 1000 frames.
        const size_t frames = effect.chunk->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
        const std::vector<int16_t> shifted = shiftPitch(reinterpret_cast<const int16_t*>(effect.chunk->abuf), frames,
                                                        channels, static_cast<float>(steps) * kPitchStep);
        const size_t bytes = shifted.size() * sizeof(int16_t);
        // SDL's allocator is used because Mix_FreeChunk releases the buffer with SDL's own free.
        // At least one byte is requested, so a null result can only mean failure.
        auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes > 0 ? bytes : 1));
        if (!buffer) {
            return effect.chunk;
        }
        std::memcpy(buffer, shifted.data(), bytes);
        // Wraps the buffer without copying it, so the buffer must live as long as the chunk.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(bytes));
        if (!chunk) {
            SDL_free(buffer);
            return effect.chunk;
        }
        chunk->allocated = 1; // Mix_FreeChunk then frees the buffer too
        effect.pitched.emplace(steps, chunk);
        return chunk;
    }

    // Halts every channel that plays one of the effect's chunks, so they can be freed.
    void haltEffect(const Effect& effect) {
        for (int ch = 0; ch < kEffectChannels; ++ch) {
            Mix_Chunk* playing = Mix_GetChunk(ch);
            // Mix_GetChunk still reports the last chunk after a channel has finished, so the
            // channel must also be playing.
            if (!playing || !Mix_Playing(ch)) {
                continue;
            }
            bool ours = playing == effect.chunk;
            for (const auto& [steps, c] : effect.pitched) {
                ours = ours || playing == c;
            }
            if (ours) {
                Mix_HaltChannel(ch);
            }
        }
    }

    // Leaves freed pointers in the entry; the caller must erase it or be tearing down the whole
    // cache.
    static void freeEffect(Effect& effect) {
        for (auto& [steps, c] : effect.pitched) {
            Mix_FreeChunk(c);
        }
        Mix_FreeChunk(effect.chunk);
    }
};

// Each failure undoes the steps that succeeded before it, so a null result leaves no device or
// subsystem held by this call.
std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string* error) {
    auto fail = [error](const std::string& reason) {
        if (error) {
            *error = reason;
        }
        return nullptr;
    };
    silenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return fail(std::string("no audio subsystem: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
        // Copied before the subsystem shuts down, since later SDL calls may replace the error
        // text.
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(reason);
    }
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    // Mix_Init returns the decoders it has ready. A missing one is only logged, because files in
    // other formats can still play.
    if ((Mix_Init(wanted) & wanted) != wanted) {
        logAt(LogLevel::Info, "audio: some decoders are missing: %s", Mix_GetError());
    }
    Mix_AllocateChannels(kEffectChannels);
    auto impl = std::make_unique<Impl>();
    Mix_QuerySpec(&impl->frequency, &impl->format, &impl->channels);
    logAt(LogLevel::Info, "audio: SDL_mixer on driver %s, %d Hz, %d channels", SDL_GetCurrentAudioDriver(),
          impl->frequency, impl->channels);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(std::move(impl)));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// Playback stops first, then the sounds are freed while the mixer is still open, and the device
// and subsystem close last.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, m] : _impl->music) {
        Mix_FreeMusic(m);
    }
    for (auto& [path, effect] : _impl->effects) {
        Impl::freeEffect(effect);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::preloadMusic(const std::string& path) {
    return _impl->loadMusic(path) != nullptr;
}

bool SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    Mix_Music* m = _impl->loadMusic(path);
    if (!m) {
        return false;
    }
    // For music -1 repeats without end and 1 plays the track once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        logAt(LogLevel::Warning, "audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    _impl->currentMusic = path;
    return true;
}

void SdlMixerAudioBackend::stopMusic(bool release) {
    Mix_HaltMusic();
    // Frees only the current track; others that were preloaded stay cached.
    if (release) {
        auto it = _impl->music.find(_impl->currentMusic);
        if (it != _impl->music.end()) {
            Mix_FreeMusic(it->second);
            _impl->music.erase(it);
        }
    }
    _impl->currentMusic.clear();
}

void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    // A paused track still counts as playing for SDL_mixer, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    // SDL_mixer's scale ends at MIX_MAX_VOLUME, 128, so 0.5 becomes 64.
    Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

bool SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    return _impl->loadEffect(path) != nullptr;
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    auto it = _impl->effects.find(path);
    if (it == _impl->effects.end()) {
        return;
    }
    // The order matters: channels let go of the chunks, the chunks are freed, and then the entry
    // holding their pointers goes.
    _impl->haltEffect(it->second);
    Impl::freeEffect(it->second);
    _impl->effects.erase(it);
}

unsigned int SdlMixerAudioBackend::playEffect(const std::string& path, const EffectParams& params) {
    Effect* effect = _impl->loadEffect(path);
    if (!effect) {
        return 0;
    }
    Mix_Chunk* chunk = _impl->chunkFor(*effect, params.pitch);
    // The first -1 asks for any free channel. The loop count means extra repeats here, so 0 plays
    // once, unlike the 1 used for music.
    const int channel = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
    if (channel < 0 || channel >= kEffectChannels) {
        logAt(LogLevel::Warning, "audio: no free channel for %s: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    // A channel keeps the panning and volume of its last effect: set both every time.
    const float left = params.pan > 0.0f ? 1.0f - params.pan : 1.0f;
    // Panning only lowers the opposite side: pan 0.5 gives left 128 and right 255, and pan -0.25
    // gives left 255 and right 191.
    const float right = params.pan < 0.0f ? 1.0f + params.pan : 1.0f;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255.0f)),
                   static_cast<Uint8>(std::lround(right * 255.0f)));
    Mix_Volume(channel, static_cast<int>(std::lround(params.gain * MIX_MAX_VOLUME)));
    const unsigned int id = _impl->nextId++;
    // After the counter wraps it skips 0, which callers read as nothing played.
    if (_impl->nextId == 0) {
        _impl->nextId = 1;
    }
    _impl->channelIds[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlMixerAudioBackend::stopEffect(unsigned int id) {
    // 0 marks unused entries in channelIds, so it must not be searched for.
    if (id == 0) {
        return;
    }
    for (int ch = 0; ch < kEffectChannels; ++ch) {
        if (_impl->channelIds[static_cast<size_t>(ch)] == id) {
            _impl->channelIds[static_cast<size_t>(ch)] = 0;
            // The id may belong to a sound that already ended. A reused channel has had its entry
            // overwritten, so an old id does not halt the newer sound.
            if (Mix_Playing(ch)) {
                Mix_HaltChannel(ch);
            }
        }
    }
}

void SdlMixerAudioBackend::pauseAllEffects() {
    // Channel -1 means all effect channels; the music stream is separate and plays on.
    Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    // Clears the ids too, so those handed out earlier no longer match a channel.
    std::fill(_impl->channelIds.begin(), _impl->channelIds.end(), 0u);
}

} // namespace engine
