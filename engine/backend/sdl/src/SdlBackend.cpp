/*
 * Owns the window, its renderer and the font, audio and drawing helpers, and turns each draw list
 * given to present into pixels. openView builds the window, then the renderer, then the
 * rasteriser; until that has succeeded, present does nothing. With a software renderer the last
 * frame and view are kept so that later frames redraw only what changed; otherwise each frame is
 * drawn whole. Image sizes and text can be measured without a window.
 */
#include "stage/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <utility>
#include <vector>

#include "FontLibrary.h"
#include "MediaFiles.h"
#include "Rasteriser.h"
#include "RendererChoice.h"
#include "stage/Log.h"
#include "stage/PngSize.h"

namespace stage::sdl {

SdlBackend::SdlBackend() {
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!video_) stage::log("video: SDL cannot start (%s)", SDL_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    fonts_ = std::make_unique<FontLibrary>();
    audio_ = std::make_unique<SdlAudio>();
}

// The order matters: the rasteriser holds references to the renderer and the fonts, so it goes
// before both, and the renderer goes before its window.
SdlBackend::~SdlBackend() {
    audio_.reset();
    rasteriser_.reset();
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::optional<Size> SdlBackend::imageSize(const std::string& path) {
    auto it = imageSizes_.find(path);
    if (it != imageSizes_.end()) return it->second;
    // The header tells a PNG's size without decoding it; other formats are decoded to learn theirs.
    std::optional<Size> size = readPngSize(path);
    if (!size)
        if (SDL_Surface* s = loadImage(openMediaFile(path, kMaxImageBytes, nullptr), nullptr)) {
            size = Size(static_cast<float>(s->w), static_cast<float>(s->h));
            SDL_FreeSurface(s);
        }
    // A failure is cached too, as an empty size, so an unreadable image is not opened again on
    // later calls.
    imageSizes_[path] = size;
    return size;
}

Size SdlBackend::measureText(const std::string& text, const std::string& font, float size) {
    return fonts_->measure(text, font, static_cast<int>(std::lround(size)));
}

bool SdlBackend::openView(const std::string& title, Size frameSize) {
    // Kept even when no window can open, because frameSize then answers with it.
    requested_ = frameSize;
    if (!video_) return false;
    const int w = static_cast<int>(std::lround(frameSize.width));
    const int h = static_cast<int>(std::lround(frameSize.height));
    if (window_) {
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window_, &cw, &ch);
        if (cw != w || ch != h) SDL_SetWindowSize(window_, w, h);
        SDL_SetWindowTitle(window_, title.c_str());
        return true;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        stage::log("video: cannot open a window (%s)", SDL_GetError());
        return false;
    }
    renderer_ = createWindowRenderer(window_);
    if (!renderer_) return false;
    SDL_RendererInfo info{};
    partial_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Drawn in software, images are kept in the window's own layout: a copy is then a plain copy.
    Uint32 layout = SDL_PIXELFORMAT_UNKNOWN;
    if (partial_) {
        layout = SDL_GetWindowPixelFormat(window_);
        // The rasteriser takes an unknown layout to mean a GPU renderer, so software drawing must
        // name a real format.
        if (layout == SDL_PIXELFORMAT_UNKNOWN) layout = SDL_PIXELFORMAT_ARGB8888;
    }
    rasteriser_ = std::make_unique<Rasteriser>(renderer_, *fonts_, layout);
    return true;
}

Size SdlBackend::frameSize() const {
    if (!window_) return requested_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlBackend::present(const DrawList& frame, const Viewport& view) {
    if (!rasteriser_) return;
    // A partial redraw builds on the picture already in the window, so it needs an earlier whole
    // frame drawn with the same view. A pending screenshot takes the whole-frame path below, where
    // it is written.
    if (partial_ && drawn_ && view == lastView_ && screenshot_.empty()) {
        // Only the changed rectangles are redrawn and sent to the window.
        std::optional<std::vector<SDL_Rect>> rects = rasteriser_->drawChanges(last_, frame, view);
        last_ = frame;
        if (!rects) {
            SDL_RenderPresent(renderer_);
        } else if (!rects->empty()) {
            // SDL may still hold queued drawing commands; they must reach the surface before its
            // rectangles are sent to the window.
            SDL_RenderFlush(renderer_);
            SDL_UpdateWindowSurfaceRects(window_, rects->data(), static_cast<int>(rects->size()));
        }
        return;
    }
    rasteriser_->draw(frame, view);
    // The back buffer is only defined until it is presented.
    if (!screenshot_.empty()) writeScreenshot();
    SDL_RenderPresent(renderer_);
    if (partial_) {
        last_ = frame;
        lastView_ = view;
        drawn_ = true;
    }
}

void SdlBackend::setKeepAspect(bool on) {
    keepAspect_ = on;
    const Size now = frameSize();
    // A zero height gives aspect 0, which makes settleResize return sizes unchanged.
    aspect_ = now.height > 0 ? now.width / now.height : 0;
}

// The side that changed more, relative to its old length, leads and the other follows the aspect.
// With aspect 4:3, going from 800x600 to 1000x620 changes the width by 25% and the height by about
// 3%, so the result is 1000x750.
Size SdlBackend::settleResize(Size before, Size asked) const {
    if (!keepAspect_ || aspect_ <= 0 || asked.width <= 0 || asked.height <= 0) return asked;
    const float dw = before.width > 0 ? std::fabs(asked.width - before.width) / before.width : 1;
    const float dh = before.height > 0 ? std::fabs(asked.height - before.height) / before.height : 0;
    if (dw >= dh) return {asked.width, std::max(1.0f, std::round(asked.width / aspect_))};
    return {std::max(1.0f, std::round(asked.height * aspect_)), asked.height};
}

void SdlBackend::writeScreenshot() {
    // Taking the name clears the request, so a failed write is not repeated on the next frame.
    std::string file = std::exchange(screenshot_, {});
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool saved = s &&
                 SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
                 IMG_SavePNG(s, file.c_str()) == 0;
    if (!saved) stage::log("screenshot: cannot write %s (%s)", file.c_str(), SDL_GetError());
    if (s) SDL_FreeSurface(s);
}

}  // namespace stage::sdl
