#include "Rasteriser.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "stage/Log.h"

namespace stage::sdl {

TextureCache::~TextureCache() {
    for (auto& [path, texture] : textures_)
        if (texture != placeholder_) SDL_DestroyTexture(texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

SDL_Texture* TextureCache::placeholder() {
    if (placeholder_) return placeholder_;
    constexpr int kSide = 32, kCell = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            auto* px = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4) + x;
            *px = SDL_MapRGBA(s->format, magenta ? 255 : 0, 0, magenta ? 255 : 0, 255);
        }
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    return placeholder_;
}

SDL_Texture* TextureCache::get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
        texture = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        stage::log("image: cannot load \"%s\" (%s); drawing a placeholder", path.c_str(), IMG_GetError());
        texture = placeholder();
    }
    textures_[path] = texture;
    return texture;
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
        // The picture starts from the same black as on a screen of the design's own shape.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    const PixelMap map{view.area.origin.x * kx, view.area.getMaxY() * ky, view.scaleX() * kx,
                       view.scaleY() * ky};
    for (const DrawCommand& cmd : frame.commands()) {
        if (cmd.opacity <= 0 || cmd.size.width <= 0 || cmd.size.height <= 0) continue;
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
                    drawQuad(fitText(cmd, t), t, map);
                break;
            }
            case DrawCommand::Kind::Rect:
                drawQuad(cmd, nullptr, map);
                break;
        }
    }
    if (bands) SDL_RenderSetClipRect(renderer_, nullptr);
}

// Covers the whole output: the colour, then the image scaled to cover it, centred, aspect kept.
void Rasteriser::drawBackdrop(const Backdrop& backdrop, int outputWidth, int outputHeight) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, backdrop.colour.r, backdrop.colour.g, backdrop.colour.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (backdrop.image.empty()) return;
    SDL_Texture* texture = textures_.get(backdrop.image);
    int tw = 0, th = 0;
    if (!texture || texture == textures_.placeholder() ||
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)
        return;
    const float ow = static_cast<float>(outputWidth), oh = static_cast<float>(outputHeight);
    const float cover = std::max(ow / static_cast<float>(tw), oh / static_cast<float>(th));
    const float dw = static_cast<float>(tw) * cover, dh = static_cast<float>(th) * cover;
    const SDL_FRect dst{(ow - dw) / 2, (oh - dh) / 2, dw, dh};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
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

void Rasteriser::drawQuad(const DrawCommand& cmd, SDL_Texture* texture, const PixelMap& map) {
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
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

}  // namespace stage::sdl
