/*
 * Draws frames into a surface in memory through SDL's software renderer, to be read back by pixel
 * or saved as a PNG. The constructor makes the surface, the renderer, the fonts and the rasteriser
 * in that order and stops at the first of SDL's failures; ok() tells whether it got to the end,
 * and the drawing methods do nothing if it did not. Each drawing method flushes the renderer, so
 * that the surface holds the finished pixels before pixel or savePng reads it.
 */
#include "stage/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "FontLibrary.h"
#include "Rasteriser.h"
#include "stage/Log.h"

namespace stage::sdl {

struct Offscreen::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<Rasteriser> rasteriser;

    // The renderer draws into surface and so goes first. fonts is destroyed after this body, once
    // the rasteriser that was given a reference to it is gone.
    ~Impl() {
        rasteriser.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

Offscreen::Offscreen(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) {
        stage::log("snapshot: cannot make a %dx%d canvas (%s)", width, height, SDL_GetError());
        return;
    }
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) {
        stage::log("snapshot: no software renderer (%s)", SDL_GetError());
        return;
    }
    impl_->fonts = std::make_unique<FontLibrary>();
    impl_->rasteriser =
        std::make_unique<Rasteriser>(impl_->renderer, *impl_->fonts, impl_->surface->format->format);
}

Offscreen::~Offscreen() = default;

bool Offscreen::ok() const {
    return impl_->rasteriser != nullptr;
}
int Offscreen::width() const {
    return impl_->surface ? impl_->surface->w : 0;
}
int Offscreen::height() const {
    return impl_->surface ? impl_->surface->h : 0;
}

void Offscreen::render(const DrawList& frame, const Viewport& view) {
    if (!ok()) return;
    impl_->rasteriser->draw(frame, view);
    SDL_RenderFlush(impl_->renderer);
}

// The canvas must still hold previous, drawn with the same view, because only what differs is
// painted over. Returns the number of pixels redrawn.
long long Offscreen::renderChanges(const DrawList& previous, const DrawList& frame, const Viewport& view) {
    if (!ok()) return 0;
    const auto rects = impl_->rasteriser->drawChanges(previous, frame, view);
    SDL_RenderFlush(impl_->renderer);
    // No list means the whole frame was drawn; an empty list means nothing changed, and adds up to
    // 0.
    if (!rects) return static_cast<long long>(width()) * height();
    long long area = 0;
    for (const SDL_Rect& r : *rects) area += static_cast<long long>(r.w) * r.h;
    return area;
}

void Offscreen::render(const DrawList& frame, Size visible) {
    render(frame, fillViewport({static_cast<float>(width()), static_cast<float>(height())}, visible));
}

Color4B Offscreen::pixel(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    // pitch is in bytes and may be more than width * 4, so the row is found in bytes before it is
    // read as 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Color4B c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool Offscreen::savePng(const std::string& file) const {
    if (!impl_->surface) return false;
    if (IMG_SavePNG(impl_->surface, file.c_str()) != 0) {
        stage::log("snapshot: cannot write %s (%s)", file.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool writeSnapshot(const DrawList& frame, const Viewport& view, const std::string& file) {
    Offscreen canvas(static_cast<int>(std::lround(view.frame.width)),
                     static_cast<int>(std::lround(view.frame.height)));
    if (!canvas.ok()) return false;
    canvas.render(frame, view);
    return canvas.savePng(file);
}

}  // namespace stage::sdl
