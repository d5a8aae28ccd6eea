#pragma once
// Draws a frame's draw list with an SDL_Renderer: the one place where design units become pixels.
// The window and the offscreen snapshots both draw through it.

#include <SDL.h>

#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "FontLibrary.h"
#include "stage/DrawList.h"
#include "stage/Viewport.h"

namespace stage::sdl {

// Images as textures of one renderer, decoded once; a file that cannot be decoded is logged once and
// drawn as a magenta and black checker.
class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Returns the texture of an image file (the placeholder when it cannot be decoded).
    SDL_Texture* get(const std::string& path);
    // Returns the magenta and black checker drawn for missing images.
    SDL_Texture* placeholder();

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* placeholder_ = nullptr;
    std::unordered_map<std::string, SDL_Texture*> textures_;
};

// Rendered lines of text as white textures (tinted when drawn), least recently used dropped first.
class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Returns the texture of text set in font at px pixels; null for empty text or no font.
    SDL_Texture* get(const std::string& text, const std::string& font, int px);

  private:
    struct Entry {
        std::string key;
        SDL_Texture* texture;
    };
    static constexpr size_t kCapacity = 256;

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

class Rasteriser {
  public:
    Rasteriser(SDL_Renderer* renderer, FontLibrary& fonts);

    // Clears the output to black, covers the bands with the view's backdrop when the design area
    // leaves any, and draws frame into the view's area (design origin bottom-left, y up; pixel rows
    // top-down), clipped to it. The output may have more pixels than the view's frame (a high-density
    // window): the frame is scaled to the output.
    void draw(const DrawList& frame, const Viewport& view);

  private:
    // Design units to output pixels: x' = left + x·sx, y' = bottom − y·sy.
    struct PixelMap {
        float left, bottom, sx, sy;
        SDL_FPoint operator()(Vec2 p) const { return {left + p.x * sx, bottom - p.y * sy}; }
    };
    static DrawCommand fitText(const DrawCommand& cmd, SDL_Texture* texture);
    void drawBackdrop(const Backdrop& backdrop, int outputWidth, int outputHeight);
    void drawQuad(const DrawCommand& cmd, SDL_Texture* texture, const PixelMap& map);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextCache texts_;
};

}  // namespace stage::sdl
