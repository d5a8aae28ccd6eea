/*
 * Resizes RGBA images, weighting every colour by its alpha and dividing that out at the end, so
 * the hidden colour of a fully transparent pixel does not reach the result. An exact halving goes
 * to halve, which works in integers. Other sizes use taps to list, for each axis on its own, the
 * source pixels and weights behind each output pixel; one pass then applies them across the rows
 * and a second down the columns.
 */
#include "Prescale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace stage::sdl {

namespace {

struct Tap {
    int index;
    float weight;
};

// For each of n output pixels along one axis, the source pixels it takes and their weights (summing
// to one).
std::vector<std::vector<Tap>> taps(int from, int to) {
    std::vector<std::vector<Tap>> out(static_cast<size_t>(to));
    const double scale = static_cast<double>(to) / from;
    for (int d = 0; d < to; ++d) {
        auto& list = out[static_cast<size_t>(d)];
        if (scale < 1) {
            // The source span [d/scale, (d+1)/scale), each pixel weighted by how much of it lies inside.
            const double a = d / scale, b = (d + 1) / scale;
            // Shrinking 3 pixels to 2, output 0 spans [0, 1.5): pixel 0 weighs 1 * 2/3 and pixel 1
            // weighs 0.5 * 2/3.
            for (int s = static_cast<int>(std::floor(a)); s < std::min<double>(std::ceil(b), from); ++s) {
                const double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
                if (w > 0) list.push_back({s, static_cast<float>(w * scale)});
            }
        } else {
            // The output pixel's centre in source pixels. Growing 2 to 4, output 1 lands on 1.5 /
            // 2 - 0.5 = 0.25, so pixel 0 weighs 0.75 and pixel 1 weighs 0.25.
            const double c = (d + 0.5) / scale - 0.5;
            const int s0 = static_cast<int>(std::floor(c));
            const auto t = static_cast<float>(c - s0);
            // Past an edge both taps fall on the edge pixel: output 0 of that example lands on
            // -0.25, and its weights 0.25 and 0.75 both go to pixel 0.
            list.push_back({std::clamp(s0, 0, from - 1), 1 - t});
            list.push_back({std::clamp(s0 + 1, 0, from - 1), t});
        }
        // Rounding to float can leave the sum slightly off one, which would shift the alpha.
        float sum = 0;
        for (const Tap& tap : list) sum += tap.weight;
        for (Tap& tap : list) tap.weight /= sum;
    }
    return out;
}

// Exactly half the size, the window at half the design's: each output pixel averages a 2 × 2 block.
std::vector<uint8_t> halve(const uint8_t* pixels, int dw, int dh, int pitch) {
    std::vector<uint8_t> out(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
    for (int y = 0; y < dh; ++y) {
        const uint8_t* top = pixels + static_cast<std::ptrdiff_t>(2 * y) * pitch;
        const uint8_t* bottom = top + pitch;
        uint8_t* o = &out[static_cast<size_t>(y) * static_cast<size_t>(dw) * 4];
        for (int x = 0; x < dw; ++x, o += 4) {
            const uint8_t* p[4] = {top + x * 8, top + x * 8 + 4, bottom + x * 8, bottom + x * 8 + 4};
            const unsigned a = p[0][3] + p[1][3] + p[2][3] + p[3][3];
            // Four transparent pixels have no colour to average, and a is the divisor below.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const unsigned sum =
                    p[0][c] * p[0][3] + p[1][c] * p[1][3] + p[2][c] * p[2][3] + p[3][c] * p[3][3];
                // Adding a / 2 rounds to nearest. One opaque pixel of value 200 among three
                // transparent ones gives (200 * 255 + 127) / 255 = 200, with an alpha of (255 + 2)
                // / 4 = 64.
                o[c] = static_cast<uint8_t>((sum + a / 2) / a);
            }
            o[3] = static_cast<uint8_t>((a + 2) / 4);
        }
    }
    return out;
}

}  // namespace

std::vector<uint8_t> resampleRgba(const uint8_t* pixels, int sw, int sh, int pitch, int dw, int dh) {
    if (dw * 2 == sw && dh * 2 == sh) return halve(pixels, dw, dh, pitch);
    const auto across = taps(sw, dw), down = taps(sh, dh);
    // Rows first, into premultiplied floats, then columns.
    std::vector<float> rows(static_cast<size_t>(dw) * static_cast<size_t>(sh) * 4);
    // All sh rows are kept, already dw wide, for the column pass to pick from.
    for (int y = 0; y < sh; ++y) {
        const uint8_t* src = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        float* dst = &rows[static_cast<size_t>(y) * static_cast<size_t>(dw) * 4];
        for (int x = 0; x < dw; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& tap : across[static_cast<size_t>(x)]) {
                const uint8_t* p = src + static_cast<std::ptrdiff_t>(tap.index) * 4;
                // Alpha stays on its 0 to 255 scale, so dividing by the summed alpha later brings
                // the colour back to 0 to 255.
                const float wa = tap.weight * p[3];
                r += wa * p[0], g += wa * p[1], b += wa * p[2], a += wa;
            }
            dst[x * 4] = r, dst[x * 4 + 1] = g, dst[x * 4 + 2] = b, dst[x * 4 + 3] = a;
        }
    }
    std::vector<uint8_t> out(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
    // The cast truncates, so 0.5 is added to round to nearest; the clamp keeps 255.5 within a
    // byte.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& tap : down[static_cast<size_t>(y)]) {
                const float* p = &rows[(static_cast<size_t>(tap.index) * static_cast<size_t>(dw) +
                                        static_cast<size_t>(x)) *
                                       4];
                r += tap.weight * p[0], g += tap.weight * p[1], b += tap.weight * p[2],
                    a += tap.weight * p[3];
            }
            uint8_t* o =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)) * 4];
            if (a <= 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            o[0] = byte(r / a), o[1] = byte(g / a), o[2] = byte(b / a), o[3] = byte(a);
        }
    return out;
}

}  // namespace stage::sdl
