/*
 * Routes touches to the menu's items through one listener that lives from onEnter to onExit. Its
 * callbacks share active_, the item currently highlighted: a touch selects the item under it,
 * movement changes the selection, and the end of the touch activates whatever is still selected.
 */
#include "stage/ui/Menu.h"

#include "stage/Director.h"

namespace stage {

Ptr<Menu> Menu::create(std::vector<Ptr<MenuItem>> items) {
    return createWith<Menu>(std::move(items));
}

bool Menu::init(std::vector<Ptr<MenuItem>> items) {
    if (!Node::init()) return false;
    setAnchorPoint({0, 0});
    for (const auto& item : items)
        if (item) addChild(item);
    return true;
}

void Menu::onEnter() {
    Node::onEnter();
    Director* director = Director::getInstance();
    if (!director || listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (!enabled_ || !shown()) return false;
        MenuItem* item = itemAt(touch->getLocation());
        if (!item) return false;
        Ptr<Menu> keep(this);
        setActive(item);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        Ptr<Menu> keep(this);
        MenuItem* item = itemAt(touch->getLocation());
        // Acts only on a change. Sliding off an item unselects it, so letting go there activates
        // nothing.
        if (item != active_.get()) setActive(item);
    };
    listener_->onTouchEnded = [this](Touch*, Event*) {
        // The item's handler may drop the last outside reference to this menu; this one holds it
        // until the callback returns.
        Ptr<Menu> keep(this);
        Ptr<MenuItem> item = active_;
        // Cleared before activate(), so the handler meets a menu with no selected item; the local
        // copy keeps the item alive.
        setActive(nullptr);
        if (item) item->activate();
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        Ptr<Menu> keep(this);
        setActive(nullptr);
    };
    director->eventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    if (listener_) {
        if (Director* director = Director::getInstance())
            director->eventDispatcher().removeEventListener(listener_.get());
        listener_.reset();
    }
    // A touch still in progress must not leave its item highlighted when the menu goes.
    setActive(nullptr);
    Node::onExit();
}

void Menu::setActive(MenuItem* item) {
    if (active_) active_->unselected();
    active_ = Ptr<MenuItem>(item);
    if (active_) active_->selected();
}

bool Menu::shown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {  // the one drawn last is on top
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(world)) return item;
    }
    return nullptr;
}

}  // namespace stage
