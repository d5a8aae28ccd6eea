// Image sizes from PNG headers: the signature, then the IHDR chunk's big-endian width and height.
#include <cstdio>
#include <cstring>

#include "stage/headless/HeadlessBackend.h"

namespace stage::headless {

std::optional<Size> readPngSize(const std::string& path) {
    unsigned char h[24];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    const size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n != sizeof h || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](int at) {
        return (uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) | (uint32_t{h[at + 2]} << 8) |
               uint32_t{h[at + 3]};
    };
    const uint32_t w = be32(16), ht = be32(20);
    // The format caps dimensions at 2^31 - 1; zero is invalid.
    if (w == 0 || ht == 0 || w > 0x7FFFFFFFu || ht > 0x7FFFFFFFu) return std::nullopt;
    return Size{static_cast<float>(w), static_cast<float>(ht)};
}

}  // namespace stage::headless
