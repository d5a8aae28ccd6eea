#include "Rasteriser.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "stage/Log.h"

namespace stage::sdl {

namespace {

// Looks at every pixel once, when the image is loaded: fully opaque images are copied without
// blending, and one-colour images (dimmers, masks) are filled rather than scaled.
void describePixels(SDL_Surface* surface, Image& image) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    bool opaque = true, solid = true;
    Uint8 r0 = 0, g0 = 0, b0 = 0, a0 = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], rgba->format, &r, &g, &b, &a);
            if (x == 0 && y == 0) r0 = r, g0 = g, b0 = b, a0 = a;
            opaque = opaque && a == 255;
            solid = solid && r == r0 && g == g0 && b == b0 && a == a0;
        }
    }
    image.opaque = opaque;
    if (solid && rgba->w > 0 && rgba->h > 0) image.solid = SDL_Color{r0, g0, b0, a0};
    SDL_FreeSurface(rgba);
}

// A colour channel scaled by a modulation the way SDL's blitters do it.
Uint8 modulate(Uint8 c, Uint8 mod) {
    return static_cast<Uint8>(c * mod / 255);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [path, image] : textures_)
        if (image.texture != placeholder_.texture) SDL_DestroyTexture(image.texture);
    if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
}

const Image& TextureCache::placeholder() {
    if (placeholder_.texture) return placeholder_;
    constexpr int kSide = 32, kCell = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return placeholder_;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            auto* px = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4) + x;
            *px = SDL_MapRGBA(s->format, magenta ? 255 : 0, 0, magenta ? 255 : 0, 255);
        }
    placeholder_.texture = SDL_CreateTextureFromSurface(renderer_, s);
    placeholder_.opaque = true;
    SDL_FreeSurface(s);
    if (placeholder_.texture) SDL_SetTextureBlendMode(placeholder_.texture, SDL_BLENDMODE_BLEND);
    return placeholder_;
}

const Image& TextureCache::get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    Image image;
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
        image.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (image.texture) describePixels(s, image);
        SDL_FreeSurface(s);
    }
    if (image.texture) {
        SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    } else {
        stage::log("image: cannot load \"%s\" (%s); drawing a placeholder", path.c_str(), IMG_GetError());
        image = placeholder();
    }
    return textures_[path] = image;
}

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

Rasteriser::Rasteriser(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), textures_(renderer), texts_(renderer, fonts) {}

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
    const float kx = view.frame.width > 0 ? static_cast<float>(w) / view.frame.width : 1;
    const float ky = view.frame.height > 0 ? static_cast<float>(h) / view.frame.height : 1;
    const bool bands = view.hasBands();
    if (bands) {
        drawBackdrop(view.backdrop, w, h);
        const SDL_Rect clip{static_cast<int>(std::lround(view.area.origin.x * kx)),
                            static_cast<int>(std::lround(view.area.origin.y * ky)),
                            static_cast<int>(std::lround(view.area.size.width * kx)),
                            static_cast<int>(std::lround(view.area.size.height * ky))};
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
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, alpha);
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

Rasteriser::PixelMap Rasteriser::pixelMap(const Viewport& view, int outputWidth, int outputHeight) const {
    const float kx = view.frame.width > 0 ? static_cast<float>(outputWidth) / view.frame.width : 1;
    const float ky = view.frame.height > 0 ? static_cast<float>(outputHeight) / view.frame.height : 1;
    return {view.area.origin.x * kx, view.area.getMaxY() * ky, view.scaleX() * kx, view.scaleY() * ky};
}

void Rasteriser::drawCommand(const DrawCommand& cmd, const PixelMap& map) {
    if (cmd.opacity <= 0 || cmd.size.width <= 0 || cmd.size.height <= 0) return;
    // A dimmer darkens the bands beside the design area too, so a dialog reads as the whole window's.
    if (cmd.coversFrame && areaClip_ && fillFrame(cmd)) return;
    switch (cmd.kind) {
        case DrawCommand::Kind::Image:
            if (cmd.placeholder)
                drawQuad(cmd, textures_.placeholder(), map);
            else if (!cmd.image.empty())
                drawQuad(cmd, textures_.get(cmd.image), map);
            break;
        case DrawCommand::Kind::Text: {
            // Set the text at its on-screen pixel size so it stays sharp at any window size.
            auto px = static_cast<int>(
                std::lround(cmd.fontSize * map.sy *
                            std::sqrt(std::fabs(cmd.world.a * cmd.world.d - cmd.world.b * cmd.world.c))));
            if (SDL_Texture* t = texts_.get(cmd.text, cmd.font, std::clamp(px, 1, 512)))
                drawQuad(fitText(cmd, t), Image{t, false, std::nullopt}, map);
            break;
        }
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

bool Rasteriser::clipSafe(const DrawCommand& cmd, const PixelMap& map) {
    const float w = cmd.size.width, h = cmd.size.height;
    const SDL_FPoint p0 = map(cmd.world.apply({0, 0})), p1 = map(cmd.world.apply({w, 0})),
                     p3 = map(cmd.world.apply({0, h}));
    constexpr float kEps = 1e-3f;
    const bool straight =
        std::fabs(p1.y - p0.y) < kEps && std::fabs(p3.x - p0.x) < kEps && p1.x > p0.x && p3.y < p0.y;
    if (!straight) return false;
    if (cmd.kind == DrawCommand::Kind::Rect) return true;
    if (cmd.kind != DrawCommand::Kind::Image || cmd.placeholder) return false;
    const Image& image = textures_.get(cmd.image);
    if (image.solid) return true;
    int tw = 0, th = 0;
    if (!image.texture || SDL_QueryTexture(image.texture, nullptr, nullptr, &tw, &th) != 0) return false;
    // Its own size, or shrunk by a whole factor onto whole pixels (a half-size window): a clipped
    // part then samples the same image pixels as the whole.
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f; };
    const float dw = p1.x - p0.x, dh = p0.y - p3.y;
    if (!whole(p0.x) || !whole(p3.y) || !whole(dw) || !whole(dh) || dw < 1 || dh < 1) return false;
    const int iw = static_cast<int>(std::lround(dw)), ih = static_cast<int>(std::lround(dh));
    return tw % iw == 0 && th % ih == 0;
}

std::optional<SDL_Rect> Rasteriser::drawChanges(const DrawList& previous, const DrawList& frame,
                                                const Viewport& view) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const auto& before = previous.commands();
    const auto& now = frame.commands();
    // Bands, or a changed number of commands, are drawn whole: rare, and simple to get right.
    if (view.hasBands() || before.size() != now.size() || w <= 0 || h <= 0) {
        draw(frame, view);
        return std::nullopt;
    }
    const PixelMap map = pixelMap(view, w, h);
    SDL_Rect dirty{0, 0, 0, 0};
    for (size_t i = 0; i < now.size(); ++i) {
        if (before[i] == now[i]) continue;
        for (const DrawCommand* cmd : {&before[i], &now[i]}) {
            const SDL_Rect r = bounds(*cmd, map);
            if (SDL_RectEmpty(&dirty))
                dirty = r;
            else
                SDL_UnionRect(&dirty, &r, &dirty);
        }
    }
    const SDL_Rect output{0, 0, w, h};
    SDL_Rect region{0, 0, 0, 0};
    if (SDL_RectEmpty(&dirty) || !SDL_IntersectRect(&dirty, &output, &region)) return SDL_Rect{0, 0, 0, 0};
    // The region takes in every command it would cut that is not the same when cut.
    for (bool grew = true; grew;) {
        grew = false;
        for (const DrawCommand& cmd : now) {
            SDL_Rect r = bounds(cmd, map), inside{};
            if (!SDL_IntersectRect(&r, &output, &r) || !SDL_IntersectRect(&r, &region, &inside)) continue;
            if ((inside.w == r.w && inside.h == r.h) || clipSafe(cmd, map)) continue;
            SDL_UnionRect(&region, &r, &region);
            grew = true;
        }
    }
    // A large change costs no more drawn whole.
    if (static_cast<long long>(region.w) * region.h * 3 > static_cast<long long>(w) * h) {
        draw(frame, view);
        return std::nullopt;
    }
    SDL_RenderSetClipRect(renderer_, &region);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &region);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawCommand& cmd : now) {
        const SDL_Rect r = bounds(cmd, map);
        if (SDL_HasIntersection(&r, &region)) drawCommand(cmd, map);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return region;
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
        if (!texture) {
            if (axisAligned) {
                SDL_SetRenderDrawColor(renderer_, cmd.color.r, cmd.color.g, cmd.color.b, alpha);
                SDL_RenderFillRectF(renderer_, &dst);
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
            SDL_RenderFillRectF(renderer_, &dst);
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
