#pragma once
// Image sizes from PNG headers, without decoding the pixels: every backend lays out with these.

#include <cstddef>
#include <optional>
#include <string>

#include "stage/Types.h"

namespace stage {

// Reads the width and height from a PNG file's header; nothing when it is not a PNG (or not a
// regular file: a pipe in an image's place does not block).
std::optional<Size> readPngSize(const std::string& path);
// The same from the first n bytes of a file (the signature and the IHDR chunk).
std::optional<Size> pngSizeFromHeader(const unsigned char* header, size_t n);

}  // namespace stage
