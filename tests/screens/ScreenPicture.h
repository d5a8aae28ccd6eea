#pragma once
// Reads a snapshot back and samples it, to tell a drawn screen from a blank one and a filled band
// from a black one.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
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

// Returns the mean difference (0..255, over r, g and b) between two pictures of one size inside box
// but outside its inner part inset by `inset` pixels (a ring, such as a block's rim); -1 when they
// cannot be read.
inline double ringDifference(const std::string& a, const std::string& b, PixelBox box, int inset) {
    SDL_Surface* la = IMG_Load(a.c_str());
    SDL_Surface* lb = IMG_Load(b.c_str());
    double result = -1;
    if (la && lb) {
        SDL_Surface* sa = SDL_ConvertSurfaceFormat(la, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* sb = SDL_ConvertSurfaceFormat(lb, SDL_PIXELFORMAT_RGBA32, 0);
        double sum = 0;
        size_t n = 0;
        for (int y = std::max(0, box.y); y < std::min({sa->h, sb->h, box.y + box.h}); ++y)
            for (int x = std::max(0, box.x); x < std::min({sa->w, sb->w, box.x + box.w}); ++x) {
                const bool inner = x >= box.x + inset && x < box.x + box.w - inset && y >= box.y + inset &&
                                   y < box.y + box.h - inset;
                if (inner) continue;
                const auto* pa = static_cast<Uint8*>(sa->pixels) + y * sa->pitch + 4 * x;
                const auto* pb = static_cast<Uint8*>(sb->pixels) + y * sb->pitch + 4 * x;
                for (int c = 0; c < 3; ++c) sum += std::abs(int(pa[c]) - int(pb[c]));
                n += 3;
            }
        if (n) result = sum / static_cast<double>(n);
        SDL_FreeSurface(sa);
        SDL_FreeSurface(sb);
    }
    if (la) SDL_FreeSurface(la);
    if (lb) SDL_FreeSurface(lb);
    return result;
}
