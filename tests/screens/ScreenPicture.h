#pragma once
// Reads a snapshot back and samples it, to tell a drawn screen from a blank one.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <string>

struct Picture {
    int width = 0, height = 0;
    size_t colours = 0;        // distinct colours on a sampling grid
    double commonShare = 1.0;  // share of the most common colour on that grid
};

inline Picture look(const std::string& file) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.width = s->w;
    p.height = s->h;
    std::map<Uint32, size_t> counts;
    size_t samples = 0;
    for (int y = 0; y < s->h; y += 8)
        for (int x = 0; x < s->w; x += 8, ++samples)
            ++counts[static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]];
    SDL_FreeSurface(s);
    size_t most = 0;
    for (auto& [colour, n] : counts) most = std::max(most, n);
    p.colours = counts.size();
    p.commonShare = samples ? static_cast<double>(most) / static_cast<double>(samples) : 1.0;
    return p;
}
