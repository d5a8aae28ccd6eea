/*
 * Shows a single image at its own pixel size, or a placeholder when it has no image and one was
 * asked for. The name is kept for reloading and the resolved path for drawing.
 */
#include "ImageFiles.h"
#include "stage/ui/Widget.h"

namespace stage::ui {

Ptr<ImageView> ImageView::create(const std::string& image) {
    return createWith<ImageView>(image);
}

bool ImageView::init(const std::string& image) {
    if (!Widget::init()) return false;
    if (image.empty()) return true;
    // loadTexture ignores a failed lookup, so creation has to test for it here.
    if (!detail::findImage(image)) return false;
    loadTexture(image);
    return true;
}

void ImageView::loadTexture(const std::string& image) {
    auto found = detail::findImage(image);
    if (!found) return;  // keeps the image it has
    image_ = image;
    path_ = found->path;
    setContentSize(found->size);
}

void ImageView::reloadOwnImages() {
    // Passes a copy, because loadTexture assigns to image_ while its parameter would still refer
    // to it.
    if (!image_.empty()) loadTexture(std::string(image_));
}

void ImageView::draw(DrawList& list, const Affine& world, float opacity) const {
    if (!path_.empty())
        detail::drawImage(list, world, getContentSize(), opacity, getColor(), path_);
    else if (showsPlaceholder())
        detail::drawPlaceholder(list, world, getContentSize(), opacity);
}

std::string ImageView::typeName() const {
    return "ImageView";
}

}  // namespace stage::ui
