#pragma once
// What a frame draws, in draw order: the whole boundary between the node tree and a video backend.

#include <string>
#include <vector>

#include "stage/Types.h"

namespace stage {

struct DrawCommand {
    enum class Kind { Image, Text, Rect };
    Kind kind = Kind::Image;
    Affine world;              // node space → world design units; the quad is (0,0)-(size) in node space
    Size size;                 // content size in node space
    float opacity = 1;         // 0..1, cascaded
    Color4B color;             // tint for images, text colour, fill for rectangles
    std::string image;         // resolved file path (Image)
    bool flippedX = false;     // Image
    bool placeholder = false;  // Image whose file is missing: the backend draws its placeholder
    std::string text;          // Text
    std::string font;          // Text: "" is the system font
    float fontSize = 0;        // Text
};

class DrawList {
  public:
    void add(DrawCommand cmd) { commands_.push_back(std::move(cmd)); }
    void clear() { commands_.clear(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }

  private:
    std::vector<DrawCommand> commands_;
};

}  // namespace stage
