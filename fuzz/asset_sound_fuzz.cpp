// The asset pack's sounds as the mixer decodes them, both as an effect and as music, under each name
// a sound of the game can have: any bytes load or are refused, never a crash.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>

#include "MediaFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        return SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }();
    if (!ready) std::abort();
    for (const char* extension : {".wav", ".mp3", ".ogg"}) {
        if (Mix_Chunk* chunk =
                stage::sdl::loadEffect(SDL_RWFromConstMem(data, static_cast<int>(size)), extension, nullptr))
            Mix_FreeChunk(chunk);
        if (Mix_Music* music =
                stage::sdl::loadMusic(SDL_RWFromConstMem(data, static_cast<int>(size)), extension, nullptr))
            Mix_FreeMusic(music);
    }
    return 0;
}
