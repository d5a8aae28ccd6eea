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

// A decoded image: its texture and what its pixels allow the rasteriser to skip.
struct Image {
    SDL_Texture* texture = nullptr;
    bool opaque = false;             // every pixel fully opaque: drawn without blending
    std::optional<SDL_Color> solid;  // every pixel this one colour: drawn as a fill at any size
};

// Images as textures of one renderer, decoded once; a file that cannot be decoded is logged once and
// drawn as a magenta and black checker.
class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Returns the image of a file (the placeholder when it cannot be decoded).
    const Image& get(const std::string& path);
    // Returns the magenta and black checker drawn for missing images.
    const Image& placeholder();

  private:
    SDL_Renderer* renderer_;
    Image placeholder_;
    std::unordered_map<std::string, Image> textures_;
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
    // Draws frame over the picture of previous, which this rasteriser drew last into the same output
    // with the same view, redrawing only the pixels of the commands that changed. Returns the
    // rectangle redrawn (empty when nothing changed), or nothing when the change was too large and
    // the whole frame was drawn instead.
    std::optional<SDL_Rect> drawChanges(const DrawList& previous, const DrawList& frame,
                                        const Viewport& view);

  private:
    // Design units to output pixels: x' = left + x·sx, y' = bottom − y·sy.
    struct PixelMap {
        float left, bottom, sx, sy;
        SDL_FPoint operator()(Vec2 p) const { return {left + p.x * sx, bottom - p.y * sy}; }
    };
    static DrawCommand fitText(const DrawCommand& cmd, SDL_Texture* texture);
    PixelMap pixelMap(const Viewport& view, int outputWidth, int outputHeight) const;
    void drawCommand(const DrawCommand& cmd, const PixelMap& map);
    // Returns the output pixels a command can touch.
    static SDL_Rect bounds(const DrawCommand& cmd, const PixelMap& map);
    // Tells whether a command draws the same pixels when clipped: fills and straight copies at the
    // image's own size. A scaled or turned copy samples its image afresh for the part it draws, so a
    // clipped one may differ from the whole by a pixel.
    bool clipSafe(const DrawCommand& cmd, const PixelMap& map);
    void drawBackdrop(const Backdrop& backdrop, int outputWidth, int outputHeight);
    void drawQuad(const DrawCommand& cmd, const Image& image, const PixelMap& map);
    // Fills the whole output, bands included, with a one-colour command; false when it is not one.
    bool fillFrame(const DrawCommand& cmd);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextCache texts_;
    // While a frame with bands is drawn: the design area, to which every command but a dimmer is clipped.
    std::optional<SDL_Rect> areaClip_;
};

}  // namespace stage::sdl
