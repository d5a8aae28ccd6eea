#pragma once
// Image lookup shared by the widgets: asset name → full path and pixel size.

#include <optional>
#include <string>

#include "stage/Types.h"

namespace stage::detail {

struct ImageFile {
    std::string path;  // full path from the asset search
    Size size;
};

// Finds an image asset; nothing (and a log line naming it) when it cannot be found or read.
std::optional<ImageFile> findImage(const std::string& name);

// Returns the size of a line of text as the backend draws it (zero without a director).
Size measureText(const std::string& text, const std::string& font, float size);

}  // namespace stage::detail
