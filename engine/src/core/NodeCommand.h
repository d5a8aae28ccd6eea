#pragma once
// The common part of the draw command a node adds for itself.

#include "stage/DrawList.h"

namespace stage::detail {

// Appends the command to the frame and returns it for the node's own fields.
inline DrawCommand& nodeCommand(DrawList& list, DrawCommand::Kind kind, const Affine& world, Size size,
                                float opacity, Color4B color) {
    return list.push(kind, world, size, opacity, color);
}

}  // namespace stage::detail
