/*
 * Checks a toggle item whose taps step through its images and then call its handler. The order
 * matters: the index has already changed when the handler runs, so the handler reads the new state
 * and may overrule it.
 */
#include "stage/ui/Menu.h"

#include <vector>

#include "support/WidgetFixture.h"

namespace stage {
namespace {

TEST_F(MenuTest, AToggleRunsItsHandlerAfterSwitchingState) {
    std::vector<unsigned> seen;
    Ptr<MenuItemToggle> toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        {MenuItemImage::create("Text_kscj.png", "Text_kscj.png"),
         MenuItemImage::create("Text_lqjl.png", "Text_lqjl.png")});
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    toggle->setPosition(320, 300);
    scene_->addChild(Menu::create({toggle}));
    tap({320, 300});
    tap({320, 300});
    tap({320, 300});
    // With two states the index goes from 0 to 1, back to 0 and to 1 again; a handler called
    // before the switch would have seen 0, 1, 0.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    EXPECT_TRUE(toggle->getSelectedItem()->isVisible());
    auto* start = static_cast<MenuItem*>(toggle->getChildren()[0].get());
    EXPECT_FALSE(start->isVisible()) << "only the current state shows";
}

TEST_F(MenuTest, AHandlerMaySwitchTheToggleBackAndMayRemoveTheMenu) {
    Menu* menu = nullptr;  // the scene_ is its only owner
    Ptr<MenuItemToggle> toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) {
            static_cast<MenuItemToggle*>(sender)->setSelectedIndex(1);  // "claim" stays until the wheel stops
            menu->removeFromParent();
        },
        {MenuItemImage::create("Text_kscj.png", ""), MenuItemImage::create("Text_lqjl.png", "")});
    toggle->setSelectedIndex(1);
    toggle->setPosition(320, 300);
    {
        // The inner scope drops this reference, so removing the menu in the handler can destroy it
        // while the tap is still being handled.
        Ptr<Menu> owned = Menu::create({toggle});
        menu = owned.get();
        scene_->addChild(owned);
    }
    tap({320, 300});
    // The tap moved the index from 1 to 0 and the handler set it back.
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(toggle->getParent(), nullptr);
}

}  // namespace
}  // namespace stage
