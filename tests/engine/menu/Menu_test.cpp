#include "stage/ui/Menu.h"

#include <vector>

#include "support/WidgetFixture.h"

namespace stage {
namespace {

class MenuTest : public testing::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        image("Button_close.png", 50, 50);
        image("Text_kscj.png", 120, 40);
        image("Text_lqjl.png", 120, 40);
    }
};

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
    director_->touchBegan({320, 500});
    director_->touchCancelled();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, AMenuSwallowsTouchesOnItsItemsOnly) {
    int below = 0;
    Ptr<Node> backdrop = Node::create();
    scene_->addChild(backdrop, -1);
    auto listener = EventListenerTouchOneByOne::create();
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
        Ptr<Menu> owned = Menu::create({toggle});
        menu = owned.get();
        scene_->addChild(owned);
    }
    tap({320, 300});
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(toggle->getParent(), nullptr);
}

TEST_F(MenuTest, ItemsWithoutTheirImagesAreNotMade) {
    EXPECT_FALSE(MenuItemImage::create("missing.png", ""));
    EXPECT_FALSE(MenuItemToggle::createWithCallback({}, {}));
    EXPECT_FALSE(MenuItemToggle::createWithCallback({}, {nullptr}));
}

}  // namespace
}  // namespace stage
