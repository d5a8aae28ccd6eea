// The headless backend: fixed frame, PNG header sizes, estimated text, the last frame kept.
#include "stage/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>

namespace stage::headless {

std::optional<Size> HeadlessBackend::imageSize(const std::string& path) {
    if (auto it = imageSizes_.find(path); it != imageSizes_.end()) return it->second;
    // Only found images are kept: a file written later is still seen.
    std::optional<Size> size = readPngSize(path);
    if (size) imageSizes_[path] = *size;
    return size;
}

namespace {

// Returns the number of UTF-8 code points in s that are wide (CJK and other non-Latin) and narrow.
std::pair<int, int> countGlyphs(std::string_view s) {
    int wide = 0, narrow = 0;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t len = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 1;
        (len >= 3 ? wide : narrow) += 1;
        i += len;
    }
    return {wide, narrow};
}

}  // namespace

Size HeadlessBackend::measureText(const std::string& text, const std::string&, float size) {
    // An estimate close to a proportional sans font: Latin glyphs ~0.55 em, CJK glyphs 1 em,
    // lines 1.25 em apart.
    float width = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const auto line =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        const auto [wide, narrow] = countGlyphs(line);
        width = std::max(width, size * (static_cast<float>(wide) + 0.55f * static_cast<float>(narrow)));
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {std::ceil(width), std::ceil(size * 1.25f * static_cast<float>(lines))};
}

bool HeadlessBackend::openView(const std::string&, Size frameSize) {
    if (frameSize.width <= 0 || frameSize.height <= 0) return false;
    frame_ = frameSize;
    return true;
}

void HeadlessBackend::present(const DrawList& frame, const Viewport& view) {
    last_ = frame;
    lastView_ = view;
}

}  // namespace stage::headless
