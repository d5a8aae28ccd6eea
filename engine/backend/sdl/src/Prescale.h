#pragma once
// Resampling of RGBA pixels to another size, once, for images drawn at a window's own scale: each
// output pixel averages the source area it covers (shrinking) or blends its four nearest source pixels
// (growing), with alpha premultiplied so transparent edges do not darken.

#include <cstdint>
#include <vector>

namespace stage::sdl {

// Returns dw × dh pixels (RGBA bytes, rows packed) resampled from sw × sh pixels with rows of
// `pitch` bytes. Sizes must be positive.
std::vector<uint8_t> resampleRgba(const uint8_t* pixels, int sw, int sh, int pitch, int dw, int dh);

}  // namespace stage::sdl
