#pragma once
// Writes PNG files for image fixtures through libpng: images coloured pixel by pixel or in one colour,
// or only the signature and header chunk, which is all the headless backend reads.

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace stage::testing {

// The colour of pixel (x, y), counted from the top-left, as red, green, blue and alpha.
using PixelColour = std::function<std::array<uint8_t, 4>(uint32_t x, uint32_t y)>;

namespace detail {

// Writes the header, then the rows when colour is given; false when libpng gives up.
inline bool writeRows(png_structp png, png_infop info, std::FILE* file, uint32_t w, uint32_t h,
                      const PixelColour* colour, std::vector<png_byte>& row) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!colour) return true;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const auto rgba = (*colour)(x, y);
            for (int k = 0; k < 4; ++k) row[4 * x + k] = rgba[k];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

// Writes a w × h RGBA image to path, or only its header when colour is null.
inline bool writePngFile(const std::string& path, uint32_t w, uint32_t h, const PixelColour* colour) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::vector<png_byte> row(colour ? 4 * static_cast<size_t>(w) : 0);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = info && writeRows(png, info, file, w, h, colour, row);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}

}  // namespace detail

// Writes a width × height PNG coloured pixel by pixel.
inline bool writePng(const std::string& path, uint32_t width, uint32_t height, const PixelColour& colour) {
    return detail::writePngFile(path, width, height, &colour);
}

// Writes a width × height PNG filled with one colour.
inline bool writePng(const std::string& path, uint32_t width, uint32_t height, std::array<uint8_t, 4> rgba) {
    return writePng(path, width, height, PixelColour([rgba](uint32_t, uint32_t) { return rgba; }));
}

// Writes only a PNG's signature and header chunk for a width × height image.
inline bool writePngHeader(const std::string& path, uint32_t width, uint32_t height) {
    return detail::writePngFile(path, width, height, nullptr);
}

}  // namespace stage::testing
