/*
 * Checks that a text node measures itself again when its string changes, and that its string,
 * colour and font size reach the backend's draw commands.
 */
#include "stage/ui/Widget.h"

#include <vector>

#include "stage/Events.h"
#include "support/WidgetFixture.h"

namespace stage::ui {
namespace {

TEST_F(WidgetTest, TextMeasuresItselfAndDrawsInItsColour) {
    Ptr<Text> text = Text::create("数量:5", "", 36);
    ASSERT_TRUE(text);
    Size first = text->getContentSize();
    EXPECT_GT(first.width, 0);
    text->setString("数量:50");
    EXPECT_GT(text->getContentSize().width, first.width);
    text->setTextColor({255, 220, 0, 255});
    scene_->addChild(text);
    frames();
    bool found = false;
    // A frame may hold other commands, so found keeps a missing text command from passing
    // unnoticed.
    for (const auto& cmd : backend_->lastFrame().commands())
        if (cmd.kind == DrawCommand::Kind::Text && cmd.text == "数量:50") {
            found = true;
            EXPECT_EQ(cmd.color, (Color4B{255, 220, 0, 255}));
            EXPECT_EQ(cmd.fontSize, 36);
        }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace stage::ui
