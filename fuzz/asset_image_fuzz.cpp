// The asset pack's images as the renderer decodes them: any bytes give a surface the renderer can
// convert to its pixel format, or a refusal, never a crash.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>

#include "MediaFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) != 0;
    (void)ready;
    SDL_Surface* s = stage::sdl::loadImage(SDL_RWFromConstMem(data, static_cast<int>(size)), nullptr);
    if (!s) return 0;
    // What the texture upload does first.
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return 0;
}
