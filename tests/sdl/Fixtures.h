#pragma once
// Small images and draw commands for the rasteriser tests.

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "stage/DrawList.h"
#include "support/ScratchDir.h"

namespace fixtures {

// Writes a PNG of w × h pixels coloured by fn(x, y) (x, y from the top-left) and returns its path.
template <class Fn>
std::string writePng(const std::string& name, int w, int h, Fn fn) {
    // The process's own folder, removed when it ends.
    static const stage::testing::ScratchDir dir;
    std::string path = dir / name;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Color c = fn(x, y);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// A 4 × 4 image: red top-left, green top-right, blue bottom-left, white bottom-right.
inline std::string quadrants() {
    return writePng("quadrants.png", 4, 4, [](int x, int y) {
        if (y < 2) return x < 2 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255};
        return x < 2 ? SDL_Color{0, 0, 255, 255} : SDL_Color{255, 255, 255, 255};
    });
}

inline std::string white() {
    return writePng("white.png", 4, 4, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
}

// An image command of size w × h placed by world.
inline stage::DrawCommand image(const std::string& path, float w, float h, stage::Affine world) {
    stage::DrawCommand cmd;
    cmd.kind = stage::DrawCommand::Kind::Image;
    cmd.image = path;
    cmd.size = {w, h};
    cmd.world = world;
    return cmd;
}

inline stage::Affine translate(float x, float y) {
    return {1, 0, 0, 1, x, y};
}
inline stage::Affine scaleAt(float s, float x, float y) {
    return {s, 0, 0, s, x, y};
}

}  // namespace fixtures
