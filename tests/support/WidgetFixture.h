#pragma once
// The engine with a running scene, a writable folder and the button and backdrop images the widget,
// layout and menu tests build on.

#include <vector>
#include "stage/ui/Widget.h"
#include "support/EngineFixture.h"

namespace stage::testing {

class StageTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        director_->files().setWritablePath(scratch_ / "data");
        image("btn_normal.png", 200, 80);
        image("btn_pressed.png", 200, 80);
        image("btn_disabled.png", 200, 80);
        image("pop/images/bg.png", 640, 1136);
        frames();
    }
};

}  // namespace stage::testing

namespace stage::ui {

// A button on a moved panel, recording the touch phases it reports.
class WidgetTest : public testing::StageTest {
  protected:
    using Phase = TouchEventType;

    void SetUp() override {
        StageTest::SetUp();
        panel = Node::create();
        panel->setPosition(100, 200);
        scene_->addChild(panel);
        button = Button::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png");
        ASSERT_TRUE(button);
        button->setPosition(150, 100);  // centre; spans x 150..350, y 260..340 in the world
        button->addTouchEventListener([this](Ref*, Phase p) { phases.push_back(p); });
        panel->addChild(button);
    }
    Ptr<Node> panel;
    Ptr<Button> button;
    std::vector<Phase> phases;
};

}  // namespace stage::ui

namespace stage {

// The images the menu items are made of.
class MenuTest : public testing::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        image("Button_close.png", 50, 50);
        image("Text_kscj.png", 120, 40);
        image("Text_lqjl.png", 120, 40);
    }
};

}  // namespace stage
