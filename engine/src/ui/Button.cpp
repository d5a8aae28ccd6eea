/*
 * Draws a button from one of three images, chosen by its enabled and highlighted state, with an
 * optional centred title on top. loadTextures resolves names to full paths once and the title
 * setters measure the text once, so draw works only from stored results.
 */
#include "ImageFiles.h"
#include "stage/ui/Widget.h"

namespace stage::ui {

Ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                           const std::string& disabled) {
    return createWith<Button>(normal, pressed, disabled);
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    if (normal.empty()) return true;  // an image-less button (a title, or a touch area)
    // Fails creation when the normal image cannot be used; loadTextures alone would carry on with
    // a button that has no image.
    if (!detail::findImage(normal)) return false;
    loadTextures(normal, pressed, disabled);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    auto normalImage = normal.empty() ? std::nullopt : detail::findImage(normal);
    normal_ = normalImage ? normal : std::string();
    normalPath_ = normalImage ? normalImage->path : SharedString();
    // Only the normal image sets the size; the other two are drawn stretched to the same content
    // size.
    if (normalImage) setContentSize(normalImage->size);
    auto pick = [&](const std::string& name, std::string& image, SharedString& path) {
        auto found = name.empty() ? std::nullopt : detail::findImage(name);
        // An absent or unusable pressed or disabled image falls back to the normal one, so normal_
        // and normalPath_ must be set before pick runs.
        image = found ? name : normal_;
        path = found ? found->path : normalPath_;
    };
    pick(pressed, pressed_, pressedPath_);
    pick(disabled, disabled_, disabledPath_);
    changed();
}

void Button::reloadOwnImages() {
    if (normal_.empty()) return;
    // Copies are needed because loadTextures takes references and overwrites these members while
    // still reading its arguments.
    const std::string normal = normal_, pressed = pressed_, disabled = disabled_;
    // Tested first so that the button keeps its present images if the normal one can no longer be
    // found.
    if (detail::findImage(normal)) loadTextures(normal, pressed, disabled);
}

void Button::setTitleText(const std::string& text) {
    title_ = text;
    // The box depends on both text and font size, so each setter has to measure again.
    titleBox_ = detail::measureText(text, "", titleSize_);
    changed();
}
std::string Button::getTitleText() const {
    return title_;
}
void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    titleBox_ = detail::measureText(title_, "", titleSize_);
    changed();
}

const std::string& Button::currentImage() const {
    if (!isEnabled()) return disabled_;
    return isHighlighted() ? pressed_ : normal_;
}

void Button::draw(DrawList& list, const Affine& world, float opacity) const {
    const SharedString& path = !isEnabled() ? disabledPath_ : isHighlighted() ? pressedPath_ : normalPath_;
    if (!path.empty())
        detail::drawImage(list, world, getContentSize(), opacity, getColor(), path);
    else if (showsPlaceholder())
        detail::drawPlaceholder(list, world, getContentSize(), opacity);
    if (title_.empty()) return;
    const Size text = titleBox_;
    const Size& box = getContentSize();
    Affine centre;
    // A title 80 wide in a box 200 wide starts at x = 60; one wider than the box gets a negative
    // offset and overhangs both sides equally.
    centre.tx = (box.width - text.width) / 2;
    centre.ty = (box.height - text.height) / 2;
    detail::drawText(list, world.concat(centre), text, opacity, Color4B{}, title_, "", titleSize_);
}

std::string Button::typeName() const {
    return "Button";
}

}  // namespace stage::ui
