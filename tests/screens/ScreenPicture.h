#pragma once
// Reads a snapshot back and samples it, to tell a drawn screen from a blank one and a filled band
// from a black one.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// A rectangle of pixels from the top-left corner.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Picture {
    int width = 0, height = 0;
    size_t colours = 0;        // distinct colours on a sampling grid
    double commonShare = 1.0;  // share of the most common colour on that grid
    double blackShare = 1.0;   // share of (nearly) black samples
    double meanLight = 0;      // mean of (r + g + b) / 3 over the samples, 0..255
};

// Samples the boxes of a picture (all of it when none is given) on an 8-pixel grid.
inline Picture look(const std::string& file, const std::vector<PixelBox>& boxes = {}) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.width = s->w;
    p.height = s->h;
    std::vector<PixelBox> regions = boxes.empty() ? std::vector<PixelBox>{{0, 0, s->w, s->h}} : boxes;
    std::map<Uint32, size_t> counts;
    size_t samples = 0, black = 0;
    double light = 0;
    for (const PixelBox& b : regions)
        for (int y = std::max(0, b.y); y < std::min(s->h, b.y + b.h); y += 8)
            for (int x = std::max(0, b.x); x < std::min(s->w, b.x + b.w); x += 8, ++samples) {
                const Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
                ++counts[px];
                Uint8 r, g, bl, a;
                SDL_GetRGBA(px, s->format, &r, &g, &bl, &a);
                if (r + g + bl < 24) ++black;
                light += (r + g + bl) / 3.0;
            }
    SDL_FreeSurface(s);
    size_t most = 0;
    for (auto& [colour, n] : counts) most = std::max(most, n);
    p.colours = counts.size();
    p.commonShare = samples ? static_cast<double>(most) / static_cast<double>(samples) : 1.0;
    p.blackShare = samples ? static_cast<double>(black) / static_cast<double>(samples) : 1.0;
    p.meanLight = samples ? light / static_cast<double>(samples) : 0;
    return p;
}
