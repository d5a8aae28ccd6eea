/*
 * Builds a menu item from two overlaid sprites and swaps their visibility as it is selected and
 * unselected.
 */
#include "stage/ui/Menu.h"

namespace stage {

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                         Callback cb) {
    return createWith<MenuItemImage>(normal, selected, std::move(cb));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, Callback cb) {
    if (!Node::init()) return false;
    normal_ = Sprite::create(normal);
    if (!normal_) return false;
    if (!selected.empty() && selected != normal) selectedImage_ = Sprite::create(selected);
    // An empty, identical or unloadable selected image is replaced by a second sprite of the
    // normal one, since selected() and unselected() use both faces.
    if (!selectedImage_) selectedImage_ = Sprite::create(normal);
    for (Sprite* face : {normal_.get(), selectedImage_.get()}) {
        face->setAnchorPoint({0, 0});
        face->setPosition(0, 0);
        addChild(Ptr<Node>(face));
    }
    selectedImage_->setVisible(false);
    // The normal face alone sets the size, so a larger selected face does not widen the area
    // hitTest accepts.
    setContentSize(normal_->getContentSize());
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(cb);
    return true;
}

void MenuItemImage::selected() {
    MenuItem::selected();
    normal_->setVisible(false);
    selectedImage_->setVisible(true);
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    normal_->setVisible(true);
    selectedImage_->setVisible(false);
}

}  // namespace stage
