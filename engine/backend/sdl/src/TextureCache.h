#pragma once
// Images as textures of one renderer, decoded once. When the renderer draws in software its textures
// are kept in the output's own pixel layout, so a copy needs no conversion, and an image drawn at the
// output's scale gets a copy resampled once to the size it is drawn at.

#include <SDL.h>

#include <list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

namespace stage::sdl {

// A decoded image: its texture and what its pixels allow the rasteriser to skip.
struct Image {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;       // the texture's pixels
    bool opaque = false;             // every pixel fully opaque: drawn without blending
    std::optional<SDL_Color> solid;  // every pixel this one colour: drawn as a fill at any size
};

// A file that cannot be decoded is logged once and drawn as a magenta and black checker.
class TextureCache {
  public:
    // layout: the output's pixel format when the renderer draws in software; SDL_PIXELFORMAT_UNKNOWN
    // lets the renderer choose (and makes no resampled copies: a GPU scales for free).
    TextureCache(SDL_Renderer* renderer, Uint32 layout);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Returns the image of a file (the placeholder when it cannot be decoded).
    const Image& get(const std::string& path);
    // Returns the magenta and black checker drawn for missing images.
    const Image& placeholder();
    // Tells whether scaled() makes resampled copies.
    bool resamples() const { return layout_ != SDL_PIXELFORMAT_UNKNOWN; }
    // Returns an image that get() returned resampled to width × height pixels, made on first use; the
    // image itself when no copy can be made. The copies of every size drawn lately are kept, up to
    // kCopyBudget bytes, so a pulsing button soon draws from copies only. A copy's pixels depend
    // on nothing but the image and the size.
    const Image& scaled(const Image& original, int width, int height);
    // Forgets the resampled copies: the output's scale changed, and they would not be used again.
    void dropScaled();

    static constexpr long kMaxCopyPixels = 4L << 20;
    static constexpr size_t kCopyBudget = 64u << 20;

  private:
    SDL_Texture* upload(SDL_Surface* surface, bool opaque);
    void destroy(Image& image);

    SDL_Renderer* renderer_;
    Uint32 layout_;
    Image placeholder_;
    std::unordered_map<std::string, Image> textures_;
    using CopyKey = std::tuple<const Image*, int, int>;  // the image as get() keeps it, and a size
    struct Copy {
        Image image;
        std::list<CopyKey>::iterator age;
    };
    std::map<CopyKey, Copy> scaled_;
    std::list<CopyKey> ages_;  // most recently used first
    size_t copyBytes_ = 0;
};

}  // namespace stage::sdl
