/*
 * Keeps the words, font and size of a label and measures them again when the string is set, so the
 * content size that hit tests use follows the words. Drawing passes these values to the shared
 * text helper.
 */
#include "ImageFiles.h"
#include "stage/ui/Widget.h"

namespace stage::ui {

Ptr<Text> Text::create(const std::string& text, const std::string& font, float size) {
    return createWith<Text>(text, font, size);
}

bool Text::init(const std::string& text, const std::string& font, float size) {
    if (!Widget::init()) return false;
    text_ = text;
    font_ = font;
    size_ = size;
    measure();
    return true;
}

void Text::setString(const std::string& text) {
    text_ = text;
    measure();
}

// Colour plays no part in measuring, so the content size is left alone.
void Text::setTextColor(Color4B c) {
    textColor_ = c;
    changed();
}

void Text::measure() {
    setContentSize(detail::measureText(text_.str(), font_.str(), size_));
    changed();
}

void Text::draw(DrawList& list, const Affine& world, float opacity) const {
    if (!text_.empty())
        detail::drawText(list, world, getContentSize(), opacity, textColor_, text_, font_, size_);
}

std::string Text::typeName() const {
    return "Text";
}

}  // namespace stage::ui
