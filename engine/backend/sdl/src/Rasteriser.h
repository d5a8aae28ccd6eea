#pragma once
// Draws a frame's draw list with an SDL_Renderer: the one place where design units become pixels.
// The window and the offscreen snapshots both draw through it.

#include <SDL.h>

#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "FontLibrary.h"
#include "TextureCache.h"
#include "stage/DrawList.h"
#include "stage/Viewport.h"

namespace stage::sdl {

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
    // layout: the output's pixel format when the renderer draws in software (its images are kept in
    // it and resampled to the output's scale); SDL_PIXELFORMAT_UNKNOWN for a GPU renderer.
    Rasteriser(SDL_Renderer* renderer, FontLibrary& fonts, Uint32 layout);

    // Clears the output to black, covers the bands with the view's backdrop when the design area
    // leaves any, and draws frame into the view's area (design origin bottom-left, y up; pixel rows
    // top-down), clipped to it. The output may have more pixels than the view's frame (a high-density
    // window): the frame is scaled to the output.
    void draw(const DrawList& frame, const Viewport& view);
    // Draws frame over the picture of previous, which this rasteriser drew last into the same output
    // with the same view, redrawing only the pixels of the commands that changed, as a few separate
    // rectangles. Returns the rectangles redrawn (none when nothing changed), or nothing when the
    // change was too large and the whole frame was drawn instead.
    std::optional<std::vector<SDL_Rect>> drawChanges(const DrawList& previous, const DrawList& frame,
                                                     const Viewport& view);

  private:
    // Design units to output pixels: x' = left + x·sx, y' = bottom − y·sy.
    struct PixelMap {
        float left, bottom, sx, sy;
        SDL_FPoint operator()(Vec2 p) const { return {left + p.x * sx, bottom - p.y * sy}; }
    };
    static DrawCommand fitText(const DrawCommand& cmd, SDL_Texture* texture);
    PixelMap pixelMap(const Viewport& view, int outputWidth, int outputHeight);
    // Returns the output pixels of the design area (the whole output when there are no bands).
    static SDL_Rect pictureClip(const Viewport& view, int outputWidth, int outputHeight);
    void drawCommand(const DrawCommand& cmd, const PixelMap& map);
    // Returns the output pixels a command can touch.
    static SDL_Rect bounds(const DrawCommand& cmd, const PixelMap& map);
    // Tells whether a command draws the same pixels when clipped: fills and straight copies at the
    // image's own size. A scaled or turned copy samples its image afresh for the part it draws, so a
    // clipped one may differ from the whole by a pixel.
    bool clipSafe(const DrawCommand& cmd, const PixelMap& map);
    // True when two commands that differ draw the same pixels: straight copies of one image or one
    // set text onto the same whole-pixel rectangle (a pulse's steps below a pixel).
    bool samePixels(const DrawCommand& a, const DrawCommand& b, const PixelMap& map);
    // Returns the whole output pixels of a straight (unturned, unmirrored) image copy, which is drawn
    // from a copy of the image resampled to that size: a plain copy, the same however it is clipped.
    // Nothing for other quads, or when no copies are made.
    std::optional<SDL_Rect> ownSizeCopy(const DrawCommand& cmd, const Image& image,
                                        const PixelMap& map) const;
    void drawCopy(const DrawCommand& cmd, const Image& image, const SDL_Rect& dst);
    // Returns the texture of a text command, set at its on-screen size.
    SDL_Texture* textTexture(const DrawCommand& cmd, const PixelMap& map);
    // Returns the whole output pixels of a straight text quad drawn within a pixel of its texture's
    // size, which is copied as it was set; nothing for other quads.
    std::optional<SDL_Rect> textCopy(const DrawCommand& fitted, SDL_Texture* texture,
                                     const PixelMap& map) const;
    void drawBackdrop(const Backdrop& backdrop, int outputWidth, int outputHeight);
    void drawQuad(const DrawCommand& cmd, const Image& image, const PixelMap& map);
    // Fills the whole output, bands included, with a one-colour command; false when it is not one.
    bool fillFrame(const DrawCommand& cmd);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextCache texts_;
    float scaleX_ = 0, scaleY_ = 0;    // the output's scale the resampled copies were made for
    std::vector<SDL_Rect> boundsNow_;  // drawChanges' bounds of each command, kept between frames
    // While a frame with bands is drawn: the design area, to which every command but a dimmer is clipped.
    std::optional<SDL_Rect> areaClip_;
    // While drawChanges redraws one of its rectangles: that rectangle, all a dimmer may fill then.
    const SDL_Rect* region_ = nullptr;
};

}  // namespace stage::sdl
