#pragma once
// Image menus: a Menu node holds items that act when a touch is released on them.

#include <functional>
#include <string>
#include <vector>

#include "stage/Events.h"
#include "stage/Node.h"
#include "stage/Sprite.h"

namespace stage {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Runs the item's action (the menu calls it on release inside).
    virtual void activate();

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item with a normal and a selected (pressed) image.
class MenuItemImage : public MenuItem {
public:
    static Ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                     Callback cb = {});
    bool init(const std::string& normal, const std::string& selected, Callback cb);
    void selected() override;
    void unselected() override;
    Sprite* getNormalImage() const;
    Sprite* getSelectedImage() const;
};

// Switches between its sub-items on each activation; the handler runs after the switch.
class MenuItemToggle : public MenuItem {
public:
    static Ptr<MenuItemToggle> createWithCallback(Callback cb, std::vector<Ptr<MenuItem>> items);
    bool init(Callback cb, std::vector<Ptr<MenuItem>> items);
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;
    void activate() override;
    void selected() override;
    void unselected() override;

private:
    std::vector<Ptr<MenuItem>> items_;
    unsigned index_ = 0;
};

// Claims and swallows touches that begin on one of its enabled, visible items.
class Menu : public Node {
public:
    static Ptr<Menu> create(std::vector<Ptr<MenuItem>> items = {});
    bool init(std::vector<Ptr<MenuItem>> items);
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;
    void onExit() override;

private:
    MenuItem* itemAt(Vec2 world) const;
    Ptr<EventListenerTouchOneByOne> listener_;
    MenuItem* active_ = nullptr;
    bool enabled_ = true;
};

}  // namespace stage
