/*
 * Shows a text as a node whose content size follows the measured text. init and setString store
 * the text and then call measure(), so layout and anchor use the new size at once; draw() copies
 * text, font and size into a single command, and an empty text adds none.
 */
#include "stage/Label.h"

#include "stage/Director.h"
#include "stage/DrawList.h"
#include "stage/Log.h"

namespace stage {

Ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float size) {
    return createWith<Label>(text, font, size);
}

bool Label::init(const std::string& text, const std::string& font, float size) {
    if (size <= 0) {
        log("Label: font size %g is not positive; using 24", static_cast<double>(size));
        size = 24;
    }
    text_ = text;
    font_ = font;
    size_ = size;
    setAnchorPoint({0.5f, 0.5f});
    measure();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_.str()) return;
    text_ = text;
    measure();
    changed();
}

// The node's colour takes only the three colour channels; alpha is kept apart in textAlpha_ and
// joined to them again in draw().
void Label::setTextColor(Color4B c) {
    setColor({c.r, c.g, c.b});
    textAlpha_ = c.a;
    changed();
}

void Label::measure() {
    Director* d = Director::getInstance();
    // Without a director there is nothing to measure with, so the size is zero until a later
    // measure().
    setContentSize(d ? d->backend().measureText(text_.str(), font_.str(), size_) : Size{0, 0});
}

void Label::draw(DrawList& list, const Affine& world, float opacity) const {
    if (text_.empty()) return;
    DrawCommand& cmd = list.push(DrawCommand::Kind::Text, world, getContentSize(), opacity,
                                 {getColor().r, getColor().g, getColor().b, textAlpha_});
    cmd.text = text_;
    cmd.font = font_;
    cmd.fontSize = size_;
}

}  // namespace stage
