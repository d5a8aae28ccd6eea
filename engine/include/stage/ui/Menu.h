#pragma once
// Image menus: a Menu node holds items that act when a touch is released on them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/Events.h"
#include "stage/Node.h"
#include "stage/Sprite.h"

namespace stage {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;
    // A disabled item ignores touches and activation.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Runs the item's action (the menu calls it on release inside).
    virtual void activate();
    // Tells whether a world point lies on the item's rectangle.
    bool hitTest(Vec2 world) const;
    std::string typeName() const override { return "MenuItem"; }

  protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item with a normal and a selected (pressed) image.
class MenuItemImage : public MenuItem {
  public:
    // Makes an item; the selected image defaults to the normal one. Null (and a log line) when the
    // normal image cannot be found.
    static Ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                     Callback cb = {});
    bool init(const std::string& normal, const std::string& selected, Callback cb);
    void selected() override;
    void unselected() override;
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selectedImage_.get(); }
    std::string typeName() const override { return "MenuItemImage"; }

  private:
    Ptr<Sprite> normal_, selectedImage_;
};

// Switches between its sub-items on each activation; the handler runs after the switch.
class MenuItemToggle : public MenuItem {
  public:
    // Makes a toggle over its states (state 0 first); null when items is empty or holds a null.
    static Ptr<MenuItemToggle> createWithCallback(Callback cb, std::vector<Ptr<MenuItem>> items);
    bool init(Callback cb, std::vector<Ptr<MenuItem>> items);
    // Shows state index (ignored when out of range); runs no handler.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;
    void activate() override;
    void selected() override;
    void unselected() override;
    std::string typeName() const override { return "MenuItemToggle"; }

  private:
    std::vector<Ptr<MenuItem>> items_;
    unsigned index_ = 0;
};

// Claims and swallows touches that begin on one of its enabled, visible items.
// A selected item shows its selected look while the touch stays on it; releasing on it activates it.
class Menu : public Node {
  public:
    // Makes a menu holding items as children; the menu's origin is its parent's point (0, 0) plus
    // its position, and the items are placed in its space.
    static Ptr<Menu> create(std::vector<Ptr<MenuItem>> items = {});
    bool init(std::vector<Ptr<MenuItem>> items);
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Menu"; }

  private:
    MenuItem* itemAt(Vec2 world) const;
    bool shown() const;
    void setActive(MenuItem* item);
    Ptr<EventListenerTouchOneByOne> listener_;
    Ptr<MenuItem> active_;
    bool enabled_ = true;
};

}  // namespace stage
