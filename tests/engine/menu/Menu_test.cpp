/*
 * Checks which touches a menu takes and which it leaves to nodes behind it. A tap on an item stops
 * at the menu; one beside it reaches the listener on the backdrop. Being disabled or hidden, at
 * the item, the menu or a parent, must stop the callback.
 */
#include "stage/ui/Menu.h"

#include <vector>

#include "support/WidgetFixture.h"

namespace stage {
namespace {

TEST_F(MenuTest, AMenuSwallowsTouchesOnItsItemsOnly) {
    int below = 0;
    Ptr<Node> backdrop = Node::create();
    scene_->addChild(backdrop, -1);
    auto listener = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    director_->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, backdrop.get());
    Ptr<MenuItemImage> item = MenuItemImage::create("Button_close.png", "Button_close.png");
    item->setPosition(615, 945);
    scene_->addChild(Menu::create({item}));
    tap({615, 945});
    EXPECT_EQ(below, 0);
    tap({100, 100});
    EXPECT_EQ(below, 1);
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndMenusIgnoreTouches) {
    int calls = 0;
    Ptr<MenuItemImage> item = MenuItemImage::create("btn_normal.png", "", [&](Ref*) { ++calls; });
    item->setPosition(320, 500);
    Ptr<Menu> menu = Menu::create({item});
    Ptr<Node> holder = Node::create();
    holder->addChild(menu);
    scene_->addChild(holder);
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    } cases[] = {
        {"item disabled", [&](bool on) { item->setEnabled(on); }},
        {"item hidden", [&](bool on) { item->setVisible(on); }},
        {"menu disabled", [&](bool on) { menu->setEnabled(on); }},
        {"menu's parent hidden", [&](bool on) { holder->setVisible(on); }},
    };
    // Each case switches its own flag off and on again, so the next one starts with all of them
    // on. Hiding the holder leaves the menu's own flag set, so the menu has to look at its
    // ancestors.
    for (const auto& c : cases) {
        calls = 0;
        c.set(false);
        tap({320, 500});
        EXPECT_EQ(calls, 0) << c.what;
        c.set(true);
        tap({320, 500});
        EXPECT_EQ(calls, 1) << c.what << " and back on";
    }
}

}  // namespace
}  // namespace stage
