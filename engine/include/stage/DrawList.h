#pragma once
// What a frame draws, in draw order: the whole boundary between the node tree and a video backend.

#include <string>
#include <utility>
#include <vector>

#include "stage/Types.h"

namespace stage {

// An immutable string held by reference: a node keeps its image path or text in one, and every
// frame's draw command shares it instead of copying the characters. The count is not atomic: nodes
// and draw lists live on the main thread.
class SharedString {
  public:
    SharedString() = default;
    SharedString(std::string s)  // NOLINT: implicit, a string is a shared string
        : body_(s.empty() ? nullptr : new Body{std::move(s), 1}) {}
    SharedString(const char* s) : SharedString(std::string(s)) {}  // NOLINT
    SharedString(const SharedString& o) : body_(o.body_) {
        if (body_) ++body_->refs;
    }
    SharedString(SharedString&& o) noexcept : body_(o.body_) { o.body_ = nullptr; }
    SharedString& operator=(SharedString o) noexcept {
        std::swap(body_, o.body_);
        return *this;
    }
    ~SharedString() {
        if (body_ && --body_->refs == 0) delete body_;
    }
    const std::string& str() const { return body_ ? body_->text : none(); }
    operator const std::string&() const { return str(); }  // NOLINT
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return !body_; }
    friend bool operator==(const SharedString& l, const SharedString& r) {
        return l.body_ == r.body_ || l.str() == r.str();
    }

  private:
    struct Body {
        std::string text;
        unsigned refs;
    };
    static const std::string& none() {
        static const std::string empty;
        return empty;
    }
    Body* body_ = nullptr;
};

struct DrawCommand {
    enum class Kind : unsigned char { Image, Text, Rect };
    DrawCommand() = default;
    // The fields every node's command has; the rest keep their defaults. Being user-provided, it
    // spares the draw walk zeroing the whole command before filling it.
    DrawCommand(Kind k, const Affine& w, Size s, float o, Color4B c)
        : kind(k), color(c), opacity(o), world(w), size(s) {}
    // Small fields first: a frame copies and compares hundreds of these.
    Kind kind = Kind::Image;
    bool flippedX = false;     // Image
    bool placeholder = false;  // Image whose file is missing: the backend draws its placeholder
    bool coversFrame = false;  // Rect or one-colour Image: filled over the whole frame, bands included
    Color4B color;             // tint for images, text colour, fill for rectangles
    float opacity = 1;         // 0..1, cascaded
    Affine world;              // node space → world design units; the quad is (0,0)-(size) in node space
    Size size;                 // content size in node space
    float fontSize = 0;        // Text
    SharedString image;        // resolved file path (Image)
    SharedString text;         // Text
    SharedString font;         // Text: "" is the system font
    bool operator==(const DrawCommand&) const = default;
};

class DrawList {
  public:
    void add(DrawCommand cmd) { commands_.push_back(std::move(cmd)); }
    // Appends a command with its common fields set and returns it for the rest.
    DrawCommand& push(DrawCommand::Kind kind, const Affine& world, Size size, float opacity, Color4B color) {
        return commands_.emplace_back(kind, world, size, opacity, color);
    }
    void reserve(size_t n) { commands_.reserve(n); }
    void clear() { commands_.clear(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }

  private:
    std::vector<DrawCommand> commands_;
};

}  // namespace stage
