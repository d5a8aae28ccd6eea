// Fitting the design area into the device frame and mapping points between the two.
#include "stage/Viewport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace stage {

namespace {
// A leftover the area takes up rather than leaving as a band: two pixels, or half a percent of the
// frame's side (a 9:16 screen is 0.16 % off the design's shape).
float hairline(float side) {
    return std::max(2.0f, side * 0.005f);
}
}  // namespace

bool Viewport::hasBands() const {
    return area.origin.x > 0 || area.origin.y > 0 || area.getMaxX() < frame.width ||
           area.getMaxY() < frame.height;
}

bool Viewport::showsDesign(Vec2 pixel) const {
    return area.containsPoint(pixel);
}

Vec2 Viewport::toDesign(Vec2 pixel) const {
    const float sx = scaleX(), sy = scaleY();
    if (sx <= 0 || sy <= 0) return {0, 0};
    return {(pixel.x - area.origin.x) / sx, (area.getMaxY() - pixel.y) / sy};
}

Vec2 Viewport::toPixels(Vec2 p) const {
    return {area.origin.x + p.x * scaleX(), area.getMaxY() - p.y * scaleY()};
}

Viewport fitViewport(Size frame, Size design) {
    Viewport v;
    v.frame = frame;
    v.design = design;
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0) return v;
    const float scale = std::min(frame.width / design.width, frame.height / design.height);
    float w = std::round(design.width * scale), h = std::round(design.height * scale);
    if (frame.width - w <= hairline(frame.width)) w = frame.width;
    if (frame.height - h <= hairline(frame.height)) h = frame.height;
    v.area = {std::floor((frame.width - w) / 2), std::floor((frame.height - h) / 2), w, h};
    return v;
}

Viewport fillViewport(Size frame, Size design) {
    Viewport v;
    v.frame = frame;
    v.design = design;
    v.area = {0, 0, frame.width, frame.height};
    return v;
}

std::optional<Size> parseFrameSize(std::string_view text) {
    constexpr int kLargest = 16384;
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto side = [&](std::string_view part) -> std::optional<int> {
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        if (value < 1 || value > kLargest) return std::nullopt;
        return value;
    };
    auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return Size{static_cast<float>(*w), static_cast<float>(*h)};
}

}  // namespace stage
