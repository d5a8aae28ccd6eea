#pragma once
// Small images and draw commands for the rasteriser tests.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "stage/DrawList.h"
#include "support/PngFile.h"
#include "support/ScratchDir.h"

namespace fixtures {

// Writes a PNG of w × h pixels coloured by fn(x, y) (x, y from the top-left) and returns its path.
template <class Fn>
std::string writePng(const std::string& name, int w, int h, Fn fn) {
    // The process's own folder, removed when it ends.
    static const stage::testing::ScratchDir dir;
    std::string path = dir / name;
    stage::testing::writePng(path, static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                             [&fn](uint32_t x, uint32_t y) {
                                 const SDL_Color c = fn(static_cast<int>(x), static_cast<int>(y));
                                 return std::array<uint8_t, 4>{c.r, c.g, c.b, c.a};
                             });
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
