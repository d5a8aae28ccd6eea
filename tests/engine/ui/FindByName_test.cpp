/*
 * Checks lookup of nodes by name, by path and by type, including the empty path, which gives the
 * start node, and a null start, which gives null.
 */
#include "stage/ui/Widget.h"

#include <vector>

#include "stage/Events.h"
#include "support/WidgetFixture.h"

namespace stage::ui {
namespace {

TEST_F(WidgetTest, FindByNameLooksAmongDirectChildrenOrAlongAPath) {
    button->setName("Button_ok");
    panel->setName("Panel");
    Ptr<Node> root = Node::create();
    // A node has one parent, so the panel leaves its old one before joining root.
    panel->removeFromParent();
    root->addChild(panel);
    EXPECT_EQ(findByName(root.get(), "Panel"), panel.get());
    EXPECT_EQ(findByName<Button>(root.get(), "Panel/Button_ok"), button.get());
    EXPECT_EQ(findByName(root.get(), "Button_ok"), nullptr) << "only direct children without a path";
    EXPECT_EQ(findByName(root.get(), "Panel/Missing"), nullptr);
    EXPECT_EQ(findByName<ImageView>(root.get(), "Panel/Button_ok"), nullptr) << "wrong kind";
    EXPECT_EQ(findByName(root.get(), ""), root.get());
    EXPECT_EQ(findByName(nullptr, "Panel"), nullptr);
}

}  // namespace
}  // namespace stage::ui
