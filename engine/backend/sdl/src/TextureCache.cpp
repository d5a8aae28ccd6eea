/*
 * Decodes image files into SDL textures, keeps them by path for the life of the cache, and makes
 * resampled copies at drawn sizes. get() loads a file, has describePixels() note what drawing may
 * skip, and passes the surface to upload(), which picks the texture format. scaled() reads such a
 * texture back, resamples it, and stores the copy under the original's address and the size. The
 * copies share a byte budget and a recency list, and the least recently used go first. Files that
 * fail to load share the placeholder's texture, so destroy() must recognise that pointer.
 */
#include "TextureCache.h"

#include <vector>

#include "MediaFiles.h"
#include "Prescale.h"
#include "stage/Log.h"

namespace stage::sdl {

namespace {

// Looks at every pixel once, when the image is loaded: fully opaque images are copied without
// blending, and one-colour images (dimmers, masks) are filled rather than scaled.
void describePixels(SDL_Surface* surface, Image& image) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Without the conversion the image keeps its defaults, not opaque and no solid colour, so it
    // is blended and drawn from its texture.
    if (!rgba) return;
    bool opaque = true, solid = true;
    Uint8 r0 = 0, g0 = 0, b0 = 0, a0 = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + x * 4;
            if (x == 0 && y == 0) r0 = p[0], g0 = p[1], b0 = p[2], a0 = p[3];
            opaque = opaque && p[3] == 255;
            solid = solid && p[0] == r0 && p[1] == g0 && p[2] == b0 && p[3] == a0;
        }
    }
    image.opaque = opaque;
    // An empty image leaves solid true without a pixel having been read, so it must not become a
    // fill colour.
    if (solid && rgba->w > 0 && rgba->h > 0) image.solid = SDL_Color{r0, g0, b0, a0};
    SDL_FreeSurface(rgba);
}

// The output's layout with an alpha channel in its spare byte, for images that need one.
Uint32 withAlpha(Uint32 layout) {
    switch (layout) {
        case SDL_PIXELFORMAT_RGB888:
            return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888:
            return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBX8888:
            return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRX8888:
            return SDL_PIXELFORMAT_BGRA8888;
        default:
            // A layout that already has alpha is kept; the rest fall back to ARGB8888, since
            // converting to a format without alpha would lose transparency.
            return SDL_ISPIXELFORMAT_ALPHA(layout) ? layout : Uint32{SDL_PIXELFORMAT_ARGB8888};
    }
}

}  // namespace

// Resetting the layout to unknown also turns resamples() off, so scaled() then hands back its
// originals.
TextureCache::TextureCache(SDL_Renderer* renderer, Uint32 layout) : renderer_(renderer), layout_(layout) {
    // Only 32-bit layouts of 8-bit channels are kept; another output lets the renderer choose.
    if (layout_ != SDL_PIXELFORMAT_UNKNOWN &&
        (SDL_BYTESPERPIXEL(layout_) != 4 || SDL_ISPIXELFORMAT_FOURCC(layout_) ||
         SDL_PIXELTYPE(layout_) != SDL_PIXELTYPE_PACKED32))
        layout_ = SDL_PIXELFORMAT_UNKNOWN;
}

// The placeholder goes last: destroy() compares against its pointer to spare the entries that
// share it, which would otherwise free it more than once.
TextureCache::~TextureCache() {
    dropScaled();
    for (auto& [path, image] : textures_) destroy(image);
    if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
}

void TextureCache::destroy(Image& image) {
    if (image.texture && image.texture != placeholder_.texture) SDL_DestroyTexture(image.texture);
    image.texture = nullptr;
}

// Returns null on failure. An opaque image takes the output's layout unchanged, while others get
// the variant with alpha.
SDL_Texture* TextureCache::upload(SDL_Surface* surface, bool opaque) {
    SDL_Texture* texture = nullptr;
    if (layout_ == SDL_PIXELFORMAT_UNKNOWN) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
    } else if (SDL_Surface* converted =
                   SDL_ConvertSurfaceFormat(surface, opaque ? layout_ : withAlpha(layout_), 0)) {
        // Streaming, so that its pixels can be read back for a resampled copy.
        texture = SDL_CreateTexture(renderer_, converted->format->format, SDL_TEXTUREACCESS_STREAMING,
                                    converted->w, converted->h);
        if (texture && SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch) != 0) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
        SDL_FreeSurface(converted);
    }
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

const Image& TextureCache::placeholder() {
    // Only a finished texture counts as made, so a failed attempt is repeated on the next call.
    if (placeholder_.texture) return placeholder_;
    constexpr int kSide = 32, kCell = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return placeholder_;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Cells alternate by the parity of column plus row: (0, 0) gives 0, magenta; (8, 0)
            // gives 1, black; (8, 8) gives 2, magenta again.
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            auto* px = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4) + x;
            *px = SDL_MapRGBA(s->format, magenta ? 255 : 0, 0, magenta ? 255 : 0, 255);
        }
    placeholder_.texture = upload(s, true);
    placeholder_.width = placeholder_.height = kSide;
    placeholder_.opaque = true;
    SDL_FreeSurface(s);
    return placeholder_;
}

const Image& TextureCache::get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    Image image;
    std::string why;
    if (SDL_Surface* s = loadImage(openMediaFile(path, kMaxImageBytes, &why), &why)) {
        describePixels(s, image);
        image.texture = upload(s, image.opaque);
        image.width = s->w, image.height = s->h;
        if (!image.texture) why = SDL_GetError();
        SDL_FreeSurface(s);
    }
    if (!image.texture) {
        stage::log("image: cannot load \"%s\" (%s); drawing a placeholder", path.c_str(), why.c_str());
        // Replaces the whole image, so size, opaque and solid describe the checker rather than a
        // file whose upload failed.
        image = placeholder();
    }
    // Failures are stored too, so a bad file is not reopened. References to unordered_map elements
    // survive rehashing, which lets scaled() use their addresses as keys.
    return textures_[path] = image;
}

// The result may refer to a cached copy, whose texture a later scaled() call can evict and
// dropScaled() destroys, so use it before calling either.
const Image& TextureCache::scaled(const Image& original, int width, int height) {
    if (!resamples() || width <= 0 || height <= 0 || original.texture == placeholder_.texture ||
        (width == original.width && height == original.height))
        return original;
    const CopyKey key{&original, width, height};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        // splice moves the list node itself, so the iterator stored in the copy stays valid.
        ages_.splice(ages_.begin(), ages_, it->second.age);
        return it->second.image.texture ? it->second.image : original;
    }
    Image copy = original;
    copy.texture = nullptr;
    // The size is set even if no texture follows, because eviction subtracts the bytes computed
    // from it and must match what was added.
    copy.width = width, copy.height = height;
    void* pixels = nullptr;
    int pitch = 0;
    Uint32 format = 0;
    // The format is asked of the texture because it varies with opacity; the copy is created in
    // the same one.
    SDL_QueryTexture(original.texture, &format, nullptr, nullptr, nullptr);
    if (SDL_LockTexture(original.texture, nullptr, &pixels, &pitch) == 0) {
        std::vector<Uint8> rgba(static_cast<size_t>(original.width) * static_cast<size_t>(original.height) *
                                4);
        const bool read = SDL_ConvertPixels(original.width, original.height, format, pixels, pitch,
                                            SDL_PIXELFORMAT_RGBA32, rgba.data(), original.width * 4) == 0;
        SDL_UnlockTexture(original.texture);
        if (read) {
            std::vector<Uint8> out =
                resampleRgba(rgba.data(), original.width, original.height, original.width * 4, width, height);
            copy.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
            void* target = nullptr;
            int targetPitch = 0;
            if (copy.texture && SDL_LockTexture(copy.texture, nullptr, &target, &targetPitch) == 0) {
                SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4, format,
                                  target, targetPitch);
                SDL_UnlockTexture(copy.texture);
                SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
            } else if (copy.texture) {
                // A texture that could not be filled is dropped, and the null pointer then marks
                // this size as failed.
                SDL_DestroyTexture(copy.texture);
                copy.texture = nullptr;
            }
        }
    }
    // A copy that cannot be made is not tried again: the image is scaled as it is drawn.
    ages_.push_front(key);
    const Image& kept = (scaled_[key] = Copy{copy, ages_.begin()}).image;
    copyBytes_ += static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The newest entry is at the front and the loop leaves at least one, so kept stays valid even
    // if it alone exceeds the budget. A 1024 × 1024 copy counts 4 MiB: sixteen fill the 64 MiB
    // exactly, and a seventeenth evicts the oldest.
    while (copyBytes_ > kCopyBudget && ages_.size() > 1) {
        auto oldest = scaled_.find(ages_.back());
        copyBytes_ -= static_cast<size_t>(oldest->second.image.width) *
                      static_cast<size_t>(oldest->second.image.height) * 4;
        destroy(oldest->second.image);
        scaled_.erase(oldest);
        ages_.pop_back();
    }
    return kept.texture ? kept : original;
}

void TextureCache::dropScaled() {
    // The map holds raw texture pointers, so they are destroyed before the entries are cleared.
    for (auto& [key, copy] : scaled_) destroy(copy.image);
    scaled_.clear();
    ages_.clear();
    copyBytes_ = 0;
}

}  // namespace stage::sdl
