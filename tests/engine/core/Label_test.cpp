/*
 * Checks that a label takes its size from its measured text and draws as a single text command
 * carrying the string, colour and font size.
 */
#include "stage/Label.h"

#include <gtest/gtest.h>

#include "stage/DrawList.h"
#include "support/EngineFixture.h"

namespace stage {
namespace {

using testing::EngineTest;
using LabelTest = EngineTest;

TEST_F(LabelTest, SizeIsMeasuredByTheBackendAndFollowsTheText) {
    auto l = Label::createWithSystemFont("1", "Consolas", 36);
    ASSERT_TRUE(l);
    const Size one = l->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GE(one.height, 36);
    l->setString("12345");
    // Five digits should be roughly five times as wide as one; asking for more than four leaves
    // room for rounding in the measurement. The height must not change with the length.
    EXPECT_GT(l->getContentSize().width, one.width * 4);
    EXPECT_EQ(l->getContentSize().height, one.height);
    EXPECT_EQ(l->getSystemFontName(), "Consolas");
    EXPECT_EQ(l->getSystemFontSize(), 36);
}

TEST_F(LabelTest, ItDrawsItsTextInItsColour) {
    auto l = Label::createWithSystemFont("数量:5", "", 24);
    l->setTextColor({255, 0, 0, 200});
    scene_->addChild(l);
    DrawList list;
    director_->collectDrawList(list);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].kind, DrawCommand::Kind::Text);
    // The multi-byte characters have to arrive in the command byte for byte.
    EXPECT_EQ(list.commands()[0].text, "数量:5");
    EXPECT_EQ(list.commands()[0].color, (Color4B{255, 0, 0, 200}));
    EXPECT_EQ(list.commands()[0].fontSize, 24);
}

}  // namespace
}  // namespace stage
