#include "Rasteriser.h"

#include <algorithm>
#include <cmath>

#include "DirtyRects.h"
#include "stage/Log.h"

namespace stage::sdl {

namespace {

// The whole pixels of a rectangle, from its rounded edges; at least one pixel across.
SDL_Rect wholePixels(const SDL_FRect& r) {
    constexpr float kLimit = 1 << 24;
    auto edge = [&](float v) { return static_cast<int>(std::lround(std::clamp(v, -kLimit, kLimit))); };
    const int x0 = edge(r.x), y0 = edge(r.y);
    return {x0, y0, std::max(1, edge(r.x + r.w) - x0), std::max(1, edge(r.y + r.h) - y0)};
}

// A colour channel scaled by a modulation the way SDL's blitters do it.
Uint8 modulate(Uint8 c, Uint8 mod) {
    return static_cast<Uint8>(c * mod / 255);
}

}  // namespace

TextCache::~TextCache() {
    for (auto& e : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextCache::get(const std::string& text, const std::string& font, int px) {
    if (text.empty()) return nullptr;
    std::string key = std::to_string(px) + '\x1f' + font + '\x1f' + text;
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->texture;
    }
    TTF_Font* ttf = fonts_.fontFor(text, font, px);
    if (!ttf) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Set at its on-screen size but fitted to its box: filtered, so that a thin stroke is never dropped.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entries_.push_front({key, texture});
    index_[key] = entries_.begin();
    if (entries_.size() > kCapacity) {
        SDL_DestroyTexture(entries_.back().texture);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return texture;
}

Rasteriser::Rasteriser(SDL_Renderer* renderer, FontLibrary& fonts, Uint32 layout)
    : renderer_(renderer), textures_(renderer, layout), texts_(renderer, fonts) {}

void Rasteriser::draw(const DrawList& frame, const Viewport& view) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    areaClip_.reset();
    if (view.design.width <= 0 || view.design.height <= 0 || w <= 0 || h <= 0) return;
    const bool bands = view.hasBands();
    if (bands) {
        drawBackdrop(view.backdrop, w, h);
        const SDL_Rect clip = pictureClip(view, w, h);
        // A soft shadow sets the picture off from the backdrop.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 14);
        const int spread = std::max(2, static_cast<int>(std::lround(std::min(w, h) / 160.0f)));
        for (int i = 6; i >= 1; --i) {
            const SDL_Rect halo{clip.x - i * spread, clip.y - i * spread, clip.w + 2 * i * spread,
                                clip.h + 2 * i * spread};
            SDL_RenderFillRect(renderer_, &halo);
        }
        // The picture starts from the same black as on a screen of the design's own shape.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderSetClipRect(renderer_, &clip);
        areaClip_ = clip;
    }
    const PixelMap map = pixelMap(view, w, h);
    for (const DrawCommand& cmd : frame.commands()) drawCommand(cmd, map);
    if (bands) SDL_RenderSetClipRect(renderer_, nullptr);
    areaClip_.reset();
}

bool Rasteriser::fillFrame(const DrawCommand& cmd) {
    SDL_Color c{cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a};
    if (cmd.kind == DrawCommand::Kind::Image) {
        if (cmd.placeholder || cmd.image.empty()) return false;
        const Image& image = textures_.get(cmd.image);
        if (!image.solid) return false;
        c = {modulate(image.solid->r, cmd.color.r), modulate(image.solid->g, cmd.color.g),
             modulate(image.solid->b, cmd.color.b), image.solid->a};
    } else if (cmd.kind != DrawCommand::Kind::Rect) {
        return false;
    }
    const auto alpha = static_cast<Uint8>(std::lround(std::clamp(cmd.opacity, 0.0f, 1.0f) * c.a));
    if (alpha == 0) return true;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, alpha);
    if (region_) {
        // Part of a picture already drawn: the bands are not drawn again.
        SDL_RenderFillRect(renderer_, region_);
        return true;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &*areaClip_);
    return true;
}

// Covers the whole output: the colour, then the image scaled to cover it, centred, aspect kept.
void Rasteriser::drawBackdrop(const Backdrop& backdrop, int outputWidth, int outputHeight) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, backdrop.colour.r, backdrop.colour.g, backdrop.colour.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (backdrop.image.empty()) return;
    const Image& image = textures_.get(backdrop.image);
    SDL_Texture* texture = image.texture;
    int tw = 0, th = 0;
    if (!texture || texture == textures_.placeholder().texture ||
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)
        return;
    const float ow = static_cast<float>(outputWidth), oh = static_cast<float>(outputHeight);
    const float cover = std::max(ow / static_cast<float>(tw), oh / static_cast<float>(th));
    const float dw = static_cast<float>(tw) * cover, dh = static_cast<float>(th) * cover;
    const SDL_FRect dst{(ow - dw) / 2, (oh - dh) / 2, dw, dh};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // An opaque backdrop is scaled straight onto the output, with no blended temporary copy.
    SDL_SetTextureBlendMode(texture, image.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

Rasteriser::PixelMap Rasteriser::pixelMap(const Viewport& view, int outputWidth, int outputHeight) {
    const float kx = view.frame.width > 0 ? static_cast<float>(outputWidth) / view.frame.width : 1;
    const float ky = view.frame.height > 0 ? static_cast<float>(outputHeight) / view.frame.height : 1;
    const PixelMap map{view.area.origin.x * kx, view.area.getMaxY() * ky, view.scaleX() * kx,
                       view.scaleY() * ky};
    // Copies resampled for another scale (the window was resized) would not be drawn again.
    if (map.sx != scaleX_ || map.sy != scaleY_) {
        textures_.dropScaled();
        scaleX_ = map.sx, scaleY_ = map.sy;
    }
    return map;
}

SDL_Rect Rasteriser::pictureClip(const Viewport& view, int outputWidth, int outputHeight) {
    if (!view.hasBands()) return {0, 0, outputWidth, outputHeight};
    const float kx = view.frame.width > 0 ? static_cast<float>(outputWidth) / view.frame.width : 1;
    const float ky = view.frame.height > 0 ? static_cast<float>(outputHeight) / view.frame.height : 1;
    return {static_cast<int>(std::lround(view.area.origin.x * kx)),
            static_cast<int>(std::lround(view.area.origin.y * ky)),
            static_cast<int>(std::lround(view.area.size.width * kx)),
            static_cast<int>(std::lround(view.area.size.height * ky))};
}

void Rasteriser::drawCommand(const DrawCommand& cmd, const PixelMap& map) {
    if (cmd.opacity <= 0 || cmd.size.width <= 0 || cmd.size.height <= 0) return;
    // A dimmer darkens the bands beside the design area too, so a dialog reads as the whole window's.
    if (cmd.coversFrame && areaClip_ && fillFrame(cmd)) return;
    switch (cmd.kind) {
        case DrawCommand::Kind::Image:
            if (cmd.placeholder)
                drawQuad(cmd, textures_.placeholder(), map);
            else if (!cmd.image.empty()) {
                const Image& image = textures_.get(cmd.image);
                if (auto dst = ownSizeCopy(cmd, image, map))
                    drawCopy(cmd, textures_.scaled(image, dst->w, dst->h), *dst);
                else
                    drawQuad(cmd, image, map);
            }
            break;
        case DrawCommand::Kind::Text:
            if (SDL_Texture* t = textTexture(cmd, map)) {
                const DrawCommand fitted = fitText(cmd, t);
                const Image image{t, 0, 0, false, std::nullopt};
                if (auto dst = textCopy(fitted, t, map))
                    drawCopy(fitted, image, *dst);
                else
                    drawQuad(fitted, image, map);
            }
            break;
        case DrawCommand::Kind::Rect:
            drawQuad(cmd, Image{}, map);
            break;
    }
}

SDL_Rect Rasteriser::bounds(const DrawCommand& cmd, const PixelMap& map) {
    const float w = cmd.size.width, h = cmd.size.height;
    const SDL_FPoint corners[4] = {map(cmd.world.apply({0, 0})), map(cmd.world.apply({w, 0})),
                                   map(cmd.world.apply({0, h})), map(cmd.world.apply({w, h}))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const SDL_FPoint& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // A pixel of margin on every side for the renderer's rounding of edges and turned copies.
    constexpr float kMargin = 2;
    const float limit = 1 << 20;
    x0 = std::clamp(x0 - kMargin, -limit, limit), x1 = std::clamp(x1 + kMargin, -limit, limit);
    y0 = std::clamp(y0 - kMargin, -limit, limit), y1 = std::clamp(y1 + kMargin, -limit, limit);
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    return {left, top, static_cast<int>(std::ceil(x1)) - left, static_cast<int>(std::ceil(y1)) - top};
}

SDL_Texture* Rasteriser::textTexture(const DrawCommand& cmd, const PixelMap& map) {
    // Set the text at its on-screen pixel size so it stays sharp at any window size.
    auto px = static_cast<int>(std::lround(
        cmd.fontSize * map.sy * std::sqrt(std::fabs(cmd.world.a * cmd.world.d - cmd.world.b * cmd.world.c))));
    return texts_.get(cmd.text, cmd.font, std::clamp(px, 1, 512));
}

std::optional<SDL_Rect> Rasteriser::textCopy(const DrawCommand& fitted, SDL_Texture* texture,
                                             const PixelMap& map) const {
    int tw = 0, th = 0;
    if (!textures_.resamples() || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0)
        return std::nullopt;
    const float w = fitted.size.width, h = fitted.size.height;
    const SDL_FPoint p0 = map(fitted.world.apply({0, 0})), p1 = map(fitted.world.apply({w, 0})),
                     p3 = map(fitted.world.apply({0, h}));
    constexpr float kEps = 1e-3f;
    if (std::fabs(p1.y - p0.y) >= kEps || std::fabs(p3.x - p0.x) >= kEps) return std::nullopt;
    // Set at its drawn size give or take a pixel or two (the box's line height is measured at the
    // design's size): copied as it was set, centred in its box.
    const float dw = p1.x - p0.x, dh = p0.y - p3.y;
    auto close = [](float drawn, int set) {
        return std::fabs(drawn - static_cast<float>(set)) <= std::max(2.0f, 0.08f * static_cast<float>(set));
    };
    if (!close(dw, tw) || !close(dh, th)) return std::nullopt;
    const long x = std::lround(p0.x + (dw - static_cast<float>(tw)) / 2);
    const long y = std::lround(p3.y + (dh - static_cast<float>(th)) / 2);
    if (std::labs(x) > (1L << 20) || std::labs(y) > (1L << 20)) return std::nullopt;
    return SDL_Rect{static_cast<int>(x), static_cast<int>(y), tw, th};
}

bool Rasteriser::clipSafe(const DrawCommand& cmd, const PixelMap& map) {
    if (cmd.kind == DrawCommand::Kind::Text) {
        SDL_Texture* t = textTexture(cmd, map);
        return !t || textCopy(fitText(cmd, t), t, map).has_value();
    }
    if (cmd.kind == DrawCommand::Kind::Image && cmd.placeholder) return false;
    const float w = cmd.size.width, h = cmd.size.height;
    const SDL_FPoint p0 = map(cmd.world.apply({0, 0})), p1 = map(cmd.world.apply({w, 0})),
                     p3 = map(cmd.world.apply({0, h}));
    constexpr float kEps = 1e-3f;
    const bool straight =
        std::fabs(p1.y - p0.y) < kEps && std::fabs(p3.x - p0.x) < kEps && p1.x > p0.x && p3.y < p0.y;
    if (!straight) return false;
    if (cmd.kind == DrawCommand::Kind::Rect) return true;
    const Image& image = textures_.get(cmd.image);
    return image.solid || ownSizeCopy(cmd, image, map);
}

bool Rasteriser::samePixels(const DrawCommand& a, const DrawCommand& b, const PixelMap& map) {
    if (a.kind != b.kind || a.kind == DrawCommand::Kind::Rect || a.flippedX != b.flippedX || a.placeholder ||
        b.placeholder || a.coversFrame != b.coversFrame || !(a.color == b.color) || a.opacity != b.opacity ||
        !(a.image == b.image) || !(a.text == b.text) || !(a.font == b.font) || a.fontSize != b.fontSize)
        return false;
    if (a.kind == DrawCommand::Kind::Image) {
        if (a.image.empty()) return false;
        const Image& image = textures_.get(a.image);
        const std::optional<SDL_Rect> ra = ownSizeCopy(a, image, map), rb = ownSizeCopy(b, image, map);
        return ra && rb && SDL_RectEquals(&*ra, &*rb);
    }
    SDL_Texture* ta = textTexture(a, map);
    if (!ta || ta != textTexture(b, map)) return false;
    const std::optional<SDL_Rect> ra = textCopy(fitText(a, ta), ta, map),
                                  rb = textCopy(fitText(b, ta), ta, map);
    return ra && rb && SDL_RectEquals(&*ra, &*rb);
}

std::optional<SDL_Rect> Rasteriser::ownSizeCopy(const DrawCommand& cmd, const Image& image,
                                                const PixelMap& map) const {
    if (!textures_.resamples() || image.solid || !image.texture || cmd.flippedX || image.width <= 0 ||
        image.height <= 0)
        return std::nullopt;
    const float w = cmd.size.width, h = cmd.size.height;
    const SDL_FPoint p0 = map(cmd.world.apply({0, 0})), p1 = map(cmd.world.apply({w, 0})),
                     p3 = map(cmd.world.apply({0, h}));
    constexpr float kEps = 1e-3f;
    if (std::fabs(p1.y - p0.y) >= kEps || std::fabs(p3.x - p0.x) >= kEps || p1.x <= p0.x || p3.y >= p0.y)
        return std::nullopt;
    // Whole pixels from rounded edges: images that meet in design units meet on the output too.
    const long x0 = std::lround(p0.x), x1 = std::lround(p1.x), y0 = std::lround(p3.y), y1 = std::lround(p0.y);
    const long limit = 1 << 20;
    if (x1 <= x0 || y1 <= y0 || std::labs(x0) > limit || std::labs(y0) > limit ||
        (x1 - x0) * (y1 - y0) > TextureCache::kMaxCopyPixels)
        return std::nullopt;
    return SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                    static_cast<int>(y1 - y0)};
}

void Rasteriser::drawCopy(const DrawCommand& cmd, const Image& image, const SDL_Rect& dst) {
    const auto alpha = static_cast<Uint8>(std::lround(std::clamp(cmd.opacity, 0.0f, 1.0f) * cmd.color.a));
    SDL_SetTextureColorMod(image.texture, cmd.color.r, cmd.color.g, cmd.color.b);
    SDL_SetTextureAlphaMod(image.texture, alpha);
    SDL_SetTextureBlendMode(image.texture,
                            image.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, image.texture, nullptr, &dst);
}

std::optional<std::vector<SDL_Rect>> Rasteriser::drawChanges(const DrawList& previous, const DrawList& frame,
                                                             const Viewport& view) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0 || view.design.width <= 0 || view.design.height <= 0) {
        draw(frame, view);
        return std::nullopt;
    }
    const auto& before = previous.commands();
    const auto& now = frame.commands();
    const PixelMap map = pixelMap(view, w, h);
    // The bands and the shadow around the picture stay as the last whole frame drew them.
    const SDL_Rect picture = pictureClip(view, w, h);
    DirtyRects dirty;
    bool bandsChange = false;
    auto mark = [&](const DrawCommand& cmd) {
        // A dimmer that comes, goes or fades changes the bands too: drawn whole.
        if (cmd.coversFrame && view.hasBands()) bandsChange = true;
        SDL_Rect r = bounds(cmd, map), inside;
        if (SDL_IntersectRect(&r, &picture, &inside)) dirty.add(inside);
    };
    if (before.size() == now.size()) {
        for (size_t i = 0; i < now.size(); ++i)
            if (!(before[i] == now[i]) && !samePixels(before[i], now[i], map)) mark(before[i]), mark(now[i]);
    } else {
        // Commands added or taken away (a burst of particles): what lies between the common start
        // and the common end changed.
        size_t head = 0, tail = 0;
        const size_t shorter = std::min(before.size(), now.size());
        while (head < shorter && before[head] == now[head]) ++head;
        while (tail < shorter - head && before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
            ++tail;
        for (size_t i = head; i < before.size() - tail; ++i) mark(before[i]);
        for (size_t i = head; i < now.size() - tail; ++i) mark(now[i]);
    }
    if (bandsChange) {
        draw(frame, view);
        return std::nullopt;
    }
    if (dirty.empty()) return std::vector<SDL_Rect>{};
    boundsNow_.resize(now.size());
    for (size_t i = 0; i < now.size(); ++i) {
        SDL_Rect r = bounds(now[i], map);
        if (!SDL_IntersectRect(&r, &picture, &boundsNow_[i])) boundsNow_[i] = SDL_Rect{0, 0, 0, 0};
        // With bands a dimmer fills the whole picture, whatever its own box.
        if (now[i].coversFrame && view.hasBands()) boundsNow_[i] = picture;
    }
    // A command that a rectangle would cut, and that is not the same when cut, is taken in whole.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < now.size(); ++i) {
            const SDL_Rect& r = boundsNow_[i];
            if (SDL_RectEmpty(&r)) continue;
            for (const SDL_Rect& q : dirty.rects()) {
                SDL_Rect inside;
                if (!SDL_IntersectRect(&r, &q, &inside) || (inside.w == r.w && inside.h == r.h)) continue;
                if (clipSafe(now[i], map)) break;
                dirty.add(r);
                grew = true;
                break;
            }
        }
    }
    // A change over most of the picture costs no more drawn whole; below that, each rectangle's
    // own pass (its commands looked at once more) is cheap beside its pixels.
    if (dirty.area() * 4 > static_cast<long long>(w) * h * 3) {
        draw(frame, view);
        return std::nullopt;
    }
    if (view.hasBands()) areaClip_ = picture;
    for (const SDL_Rect& region : dirty.rects()) {
        region_ = &region;
        SDL_RenderSetClipRect(renderer_, &region);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &region);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (size_t i = 0; i < now.size(); ++i)
            if (SDL_HasIntersection(&boundsNow_[i], &region)) drawCommand(now[i], map);
    }
    region_ = nullptr;
    areaClip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    return dirty.rects();
}

// Keeps the set text's own proportions inside a label box measured by another backend (the headless
// one estimates): full box height, centred across the box.
DrawCommand Rasteriser::fitText(const DrawCommand& cmd, SDL_Texture* texture) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return cmd;
    const float natural = cmd.size.height * static_cast<float>(tw) / static_cast<float>(th);
    if (std::fabs(natural - cmd.size.width) <= 0.02f * cmd.size.width) return cmd;
    DrawCommand fitted = cmd;
    const float dx = (cmd.size.width - natural) / 2;
    fitted.world.tx += cmd.world.a * dx;
    fitted.world.ty += cmd.world.b * dx;
    fitted.size.width = natural;
    return fitted;
}

void Rasteriser::drawQuad(const DrawCommand& cmd, const Image& image, const PixelMap& map) {
    SDL_Texture* texture = image.texture;
    const float w = cmd.size.width, h = cmd.size.height;
    auto toPixels = [&](Vec2 node) { return map(cmd.world.apply(node)); };
    const SDL_FPoint p0 = toPixels({0, 0}), p1 = toPixels({w, 0}), p3 = toPixels({0, h});
    // The quad's x and up axes in pixels (pixel rows grow downwards).
    const SDL_FPoint ex{p1.x - p0.x, p1.y - p0.y}, ey{p3.x - p0.x, p3.y - p0.y};
    const auto alpha = static_cast<Uint8>(std::lround(std::clamp(cmd.opacity, 0.0f, 1.0f) * cmd.color.a));
    const bool mirroredX = cmd.kind == DrawCommand::Kind::Image && cmd.flippedX;
    const float lenX = std::hypot(ex.x, ex.y), lenY = std::hypot(ey.x, ey.y);
    if (lenX < 1e-4f || lenY < 1e-4f) return;  // edge-on

    // Axis-aligned quads and turned ones without shear are copies, the renderer's fast path;
    // sheared ones (a turned child of an unevenly scaled parent) are drawn as two triangles.
    constexpr float kEps = 1e-3f;
    const bool axisAligned = std::fabs(ex.y) < kEps && std::fabs(ey.x) < kEps;
    const bool orthogonal = std::fabs(ex.x * ey.x + ex.y * ey.y) < kEps * lenX * lenY;
    if (axisAligned || orthogonal) {
        const SDL_FPoint centre{p0.x + (ex.x + ey.x) / 2, p0.y + (ex.y + ey.y) / 2};
        const SDL_FRect dst{centre.x - lenX / 2, centre.y - lenY / 2, lenX, lenY};
        // Straight quads go on whole pixels from rounded edges, so that quads meeting in design units
        // meet on the output (the renderer would cut each one's position and size on its own).
        const SDL_Rect whole = wholePixels(dst);
        if (!texture) {
            if (axisAligned) {
                SDL_SetRenderDrawColor(renderer_, cmd.color.r, cmd.color.g, cmd.color.b, alpha);
                SDL_RenderFillRect(renderer_, &whole);
                return;
            }
        } else if (axisAligned && image.solid) {
            // A one-colour image at any scale is a fill clipped to the output: no scaled copy of it
            // is ever made (a 4 × 4 dimmer scaled over the screen would be gigabytes).
            const SDL_Color& c = *image.solid;
            const Uint8 a = modulate(c.a, alpha);
            if (a == 0) return;
            SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, modulate(c.r, cmd.color.r), modulate(c.g, cmd.color.g),
                                   modulate(c.b, cmd.color.b), a);
            SDL_RenderFillRect(renderer_, &whole);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        } else {
            double angle = 0;
            bool flipV = false;
            if (axisAligned) {
                flipV = ey.y > 0;
                if (ex.x < 0) angle = 180, flipV = !flipV;
            } else {
                const double theta = std::atan2(ex.y, ex.x);
                angle = theta * 180.0 / M_PI;
                // The texture's rows run against the quad's up axis unless the quad is mirrored.
                const double downX = -std::sin(theta), downY = std::cos(theta);
                flipV = -(ey.x * downX + ey.y * downY) < 0;
            }
            int flip = (mirroredX ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
            SDL_SetTextureColorMod(texture, cmd.color.r, cmd.color.g, cmd.color.b);
            SDL_SetTextureAlphaMod(texture, alpha);
            // An opaque image copied straight covers what is below it: no blending needed. A turned
            // copy has transparent corners, so it always blends.
            const bool straight = angle == 0;
            SDL_SetTextureBlendMode(
                texture, image.opaque && alpha == 255 && straight ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (axisAligned)
                SDL_RenderCopyEx(renderer_, texture, nullptr, &whole, angle, nullptr,
                                 static_cast<SDL_RendererFlip>(flip));
            else
                SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }

    // Node space has y up with (0,0) at the bottom-left; texture rows run top-down.
    float u0 = 0, u1 = 1;
    if (mirroredX) std::swap(u0, u1);
    const SDL_FPoint uv[4] = {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}};
    const SDL_FPoint corners[4] = {p0, p1, {p1.x + ey.x, p1.y + ey.y}, p3};
    const SDL_Color color{cmd.color.r, cmd.color.g, cmd.color.b, alpha};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], color, uv[i]};
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

}  // namespace stage::sdl
