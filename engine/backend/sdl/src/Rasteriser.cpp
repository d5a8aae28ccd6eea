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
    : renderer_(renderer), fonts_(fonts), textures_(renderer), texts_(renderer, fonts) {}

void Rasteriser::draw(const DrawList& frame, Size visible) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (visible.height <= 0 || h <= 0) return;
    const float scale = static_cast<float>(h) / visible.height;
    for (const DrawCommand& cmd : frame.commands()) {
        if (cmd.opacity <= 0 || cmd.size.width <= 0 || cmd.size.height <= 0) continue;
        switch (cmd.kind) {
            case DrawCommand::Kind::Image:
                if (!cmd.image.empty()) drawQuad(cmd, textures_.get(cmd.image), scale, static_cast<float>(h));
                break;
            case DrawCommand::Kind::Text: {
                // Set the text at its on-screen pixel size so it stays sharp at any window size.
                auto px = static_cast<int>(
                    std::lround(cmd.fontSize * scale *
                                std::sqrt(std::fabs(cmd.world.a * cmd.world.d - cmd.world.b * cmd.world.c))));
                if (SDL_Texture* t = texts_.get(cmd.text, cmd.font, std::clamp(px, 1, 512)))
                    drawQuad(cmd, t, scale, static_cast<float>(h));
                break;
            }
            case DrawCommand::Kind::Rect:
                drawQuad(cmd, nullptr, scale, static_cast<float>(h));
                break;
        }
    }
}

void Rasteriser::drawQuad(const DrawCommand& cmd, SDL_Texture* texture, float scale, float outputHeight) {
    const float w = cmd.size.width, h = cmd.size.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    // Node space has y up with (0,0) at the bottom-left; texture rows run top-down.
    float u0 = 0, u1 = 1;
    if (cmd.kind == DrawCommand::Kind::Image && cmd.flippedX) std::swap(u0, u1);
    const SDL_FPoint uv[4] = {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}};
    const auto alpha = static_cast<Uint8>(std::lround(std::clamp(cmd.opacity, 0.0f, 1.0f) * cmd.color.a));
    const SDL_Color color{cmd.color.r, cmd.color.g, cmd.color.b, alpha};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = cmd.world.apply(corners[i]);
        v[i].position = {p.x * scale, outputHeight - p.y * scale};
        v[i].color = color;
        v[i].tex_coord = uv[i];
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const Affine& m = cmd.world;
    if (std::fabs(m.a) > 1e-6f || std::fabs(m.d) > 1e-6f) {
        SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
        return;
    }
    // A quarter turn: SDL's software renderer copies an axis-aligned quad as a plain (possibly
    // mirrored) rectangle and would lose the turn, so draw it as a fan around its centre instead.
    SDL_Vertex fan[5] = {v[0], v[1], v[2], v[3], v[0]};
    fan[4].position = {(v[0].position.x + v[2].position.x) / 2, (v[0].position.y + v[2].position.y) / 2};
    fan[4].tex_coord = {(v[0].tex_coord.x + v[2].tex_coord.x) / 2, (v[0].tex_coord.y + v[2].tex_coord.y) / 2};
    static constexpr int kFan[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    SDL_RenderGeometry(renderer_, texture, fan, 5, kFan, 12);
}

}  // namespace stage::sdl
