#include "stage/ui/Menu.h"

namespace stage {

void MenuItem::activate() {
    if (!enabled_) return;
    Ptr<MenuItem> keep(this);  // the handler may remove the item
    Callback cb = callback_;   // or replace its own handler
    if (cb) cb(this);
}

bool MenuItem::hitTest(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace stage
