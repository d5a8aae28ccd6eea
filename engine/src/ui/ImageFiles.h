#pragma once
// Image lookup shared by the widgets: asset name → full path and pixel size.

#include <optional>
#include <string>

#include "stage/DrawList.h"
#include "stage/Types.h"

namespace stage::detail {

struct ImageFile {
    SharedString path;  // full path from the asset search, shared by every node that draws it
    Size size;
};

// Finds an image asset; nothing (and a log line naming it) when it cannot be found or read.
std::optional<ImageFile> findImage(const std::string& name);

// Returns the size of a line of text as the backend draws it (zero without a director).
Size measureText(const std::string& text, const std::string& font, float size);

// Adds an image quad of size (node space) to the frame, tinted by the node's colour.
void drawImage(DrawList& list, const Affine& world, Size size, float opacity, Color3B tint,
               const SharedString& path);

// Adds the backend's placeholder quad of size (node space) to the frame.
void drawPlaceholder(DrawList& list, const Affine& world, Size size, float opacity);

// Adds a line of text to the frame.
void drawText(DrawList& list, const Affine& world, Size size, float opacity, Color4B color,
              const SharedString& text, const SharedString& font, float fontSize);

}  // namespace stage::detail
