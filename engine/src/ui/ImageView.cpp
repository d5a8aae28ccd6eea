#include "ImageFiles.h"
#include "stage/DrawList.h"
#include "stage/ui/Widget.h"

namespace stage::ui {

Ptr<ImageView> ImageView::create(const std::string& image) {
    return createWith<ImageView>(image);
}

bool ImageView::init(const std::string& image) {
    if (!Widget::init()) return false;
    if (image.empty()) return true;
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

void ImageView::draw(DrawList& list, const Affine& world, float opacity) const {
    if (path_.empty()) return;
    const Color3B& tint = getColor();
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Image;
    cmd.world = world;
    cmd.size = getContentSize();
    cmd.opacity = opacity;
    cmd.color = {tint.r, tint.g, tint.b, 255};
    cmd.image = path_;
    list.add(std::move(cmd));
}

std::string ImageView::typeName() const {
    return "ImageView";
}

}  // namespace stage::ui
