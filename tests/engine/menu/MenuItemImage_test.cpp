/*
 * Drives image menu items through single touch events, so the state between press and release can
 * be checked. A press selects the item and swaps its visible image; the callback runs on release,
 * and only if the touch is still on the item. Creation is checked too, since items are made from
 * image files.
 */
#include "stage/ui/Menu.h"

#include <vector>

#include "support/WidgetFixture.h"

namespace stage {
namespace {

TEST_F(MenuTest, AnImageItemShowsItsSelectedImageWhilePressedAndActsOnRelease) {
    int calls = 0;
    Ptr<MenuItemImage> item =
        MenuItemImage::create("btn_normal.png", "btn_pressed.png", [&](Ref*) { ++calls; });
    ASSERT_TRUE(item);
    item->setPosition(320, 500);
    Ptr<Menu> menu = Menu::create({item});
    menu->setPosition(0, 0);
    scene_->addChild(menu);

    director_->touchBegan({320, 500});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_EQ(calls, 0) << "nothing happens before release";
    // The release is 10 units off the press in both directions but still on the item, so it
    // counts.
    director_->touchEnded({330, 510});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, ReleasingOffTheItemOrLosingTheTouchDoesNothing) {
    int calls = 0;
    Ptr<MenuItemImage> item = MenuItemImage::create("btn_normal.png", "", [&](Ref*) { ++calls; });
    item->setPosition(320, 500);
    scene_->addChild(Menu::create({item}));
    director_->touchBegan({320, 500});
    director_->touchMoved({600, 900});
    EXPECT_FALSE(item->isSelected());
    director_->touchEnded({600, 900});
    // The second touch stays on the item and is cancelled, so it must end without a call.
    director_->touchBegan({320, 500});
    director_->touchCancelled();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, ItemsWithoutTheirImagesAreNotMade) {
    EXPECT_FALSE(MenuItemImage::create("missing.png", ""));
    EXPECT_FALSE(MenuItemToggle::createWithCallback({}, {}));
    // A list holding only a null item is refused just like an empty one.
    EXPECT_FALSE(MenuItemToggle::createWithCallback({}, {nullptr}));
}

}  // namespace
}  // namespace stage
