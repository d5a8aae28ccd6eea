#include "stage/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "MediaFiles.h"
#include "stage/Log.h"

namespace stage::sdl {

namespace {
// The longest track of the pack is a few megabytes; far more is not a sound of ours.
constexpr size_t kMaxSoundBytes = size_t{64} << 20;
}  // namespace

SdlAudio::SdlAudio() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_) {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        if (open_) Mix_AllocateChannels(16);
    }
    if (!open_) stage::log("audio: no audio device (%s); the game stays silent", SDL_GetError());
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    for (auto& [path, m] : music_) Mix_FreeMusic(m);
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    if (open_) Mix_CloseAudio();
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::reportOnce(const std::string& path, const char* what) {
    if (reported_.insert(path).second)
        stage::log("audio: cannot load %s \"%s\" (%s)", what, path.c_str(), Mix_GetError());
}

// Returns the cached sound of path, loading it on first use; a file that does not load is logged once
// and tried again next time.
template <class Sound, class Load>
Sound* SdlAudio::cached(std::unordered_map<std::string, Sound*>& cache, const std::string& path, Load load,
                        const char* what) {
    if (!open_) return nullptr;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string why;
    // The mixer reads whatever it is given to the end; a pipe or a device in a sound's place would
    // stall or swallow the game.
    Sound* sound = load(openMediaFile(path, kMaxSoundBytes, &why), extensionOf(path), &why);
    if (!sound) {
        if (reported_.insert(path).second)
            stage::log("audio: cannot load %s \"%s\" (%s)", what, path.c_str(), why.c_str());
        return nullptr;
    }
    cache[path] = sound;
    return sound;
}

Mix_Music* SdlAudio::music(const std::string& path) {
    return cached(music_, path, loadMusic, "music");
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    return cached(chunks_, path, loadEffect, "effect");
}

void SdlAudio::preloadMusic(const std::string& path) {
    music(path);
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    playing_ = true;
    if (Mix_Music* m = music(path)) {
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) reportOnce(path, "music");
    }
}

void SdlAudio::pauseMusic() {
    playing_ = false;
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    if (!open_) {
        playing_ = true;
        return;
    }
    Mix_ResumeMusic();
    playing_ = Mix_PlayingMusic() != 0;
}

void SdlAudio::stopMusic() {
    playing_ = false;
    if (open_) Mix_HaltMusic();
}

bool SdlAudio::isMusicPlaying() const {
    if (!open_) return playing_;
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudio::preloadEffect(const std::string& path) {
    chunk(path);
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return static_cast<unsigned>(channel) + 1;
}

}  // namespace stage::sdl
