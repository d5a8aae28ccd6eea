/*
 * Holds several menu items as children and shows one at a time, stepping to the next on
 * activation.
 */
#include "stage/ui/Menu.h"

namespace stage {

Ptr<MenuItemToggle> MenuItemToggle::createWithCallback(Callback cb, std::vector<Ptr<MenuItem>> items) {
    return createWith<MenuItemToggle>(std::move(cb), std::move(items));
}

bool MenuItemToggle::init(Callback cb, std::vector<Ptr<MenuItem>> items) {
    if (!Node::init() || items.empty()) return false;
    // All items are checked before the first is added, so a bad one fails init with none attached.
    for (const auto& item : items)
        if (!item || item->getParent()) return false;
    items_ = std::move(items);
    for (const auto& item : items_) {
        item->setAnchorPoint({0, 0});
        item->setPosition(0, 0);
        addChild(item);
    }
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(cb);
    index_ = 1;  // differs from 0 so that the first call lays the state out
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) return;
    index_ = index;
    for (unsigned i = 0; i < items_.size(); ++i) items_[i]->setVisible(i == index_);
    // The size follows the shown item, and with it the area hitTest accepts.
    setContentSize(items_[index_]->getContentSize());
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return items_.empty() ? nullptr : items_[index_].get();
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // The handler sees the state it switched to.
    setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    // With three items, index 2 has wrapped to (2 + 1) % 3 = 0 by now. This runs the toggle's own
    // callback, not the shown item's.
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    items_[index_]->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Menu unselects before it activates, so this reaches the item that was highlighted, before
    // index_ moves on.
    items_[index_]->unselected();
}

}  // namespace stage
