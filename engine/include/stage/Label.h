#pragma once

#include <string>

#include "stage/DrawList.h"
#include "stage/Node.h"

namespace stage {

// A line of text in a system font; its content size is measured by the backend.
class Label : public Node {
  public:
    // Makes a label; font "" is the platform's default system font.
    static Ptr<Label> createWithSystemFont(const std::string& text, const std::string& font, float size);
    bool init(const std::string& text, const std::string& font, float size);
    void setString(const std::string& text);
    const std::string& getString() const { return text_.str(); }
    float getSystemFontSize() const { return size_; }
    const std::string& getSystemFontName() const { return font_.str(); }
    // Sets the text colour (the node colour) and its alpha.
    void setTextColor(Color4B c);
    void draw(DrawList& list, const Affine& world, float opacity) const override;

  private:
    void measure();
    SharedString text_, font_;
    float size_ = 24;
    uint8_t textAlpha_ = 255;
};

}  // namespace stage
