#pragma once
// The common part of the draw command a node adds for itself.

#include "stage/DrawList.h"

namespace stage::detail {

inline DrawCommand nodeCommand(DrawCommand::Kind kind, const Affine& world, Size size, float opacity,
                               Color4B color) {
    DrawCommand cmd;
    cmd.kind = kind;
    cmd.world = world;
    cmd.size = size;
    cmd.opacity = opacity;
    cmd.color = color;
    return cmd;
}

}  // namespace stage::detail
