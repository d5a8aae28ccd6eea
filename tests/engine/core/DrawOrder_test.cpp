/*
 * Walks one small tree in two ways and compares the visit order, written out as a string, with the
 * expected one. tree() builds the nodes; the first test visits them plainly, the second carries a
 * value from parent to child.
 */
#include "stage/DrawOrder.h"

#include <gtest/gtest.h>

#include <string>

namespace stage {
namespace {

Ptr<Node> named(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    return n;
}

// root: "below" (z -1, holding "deep" at z -3 and "over" at z 1), "first" and "second" (both z 2, in
// that order of arrival), "mid" (z 0).
Ptr<Node> tree() {
    auto root = named("root");
    auto below = named("below");
    // "over" arrives before "deep", so only sorting by z can put "deep" first.
    below->addChild(named("over"), 1);
    below->addChild(named("deep"), -3);
    root->addChild(named("first"), 2);
    root->addChild(below, -1);
    root->addChild(named("second"), 2);
    root->addChild(named("mid"), 0);
    return root;
}

TEST(DrawOrderTest, NegativeZBeforeTheParentTheRestAfterEqualZInOrderOfArrival) {
    std::string order;
    // The temporary from tree() lives until the end of this statement, so the walk runs on a live
    // tree.
    forEachInDrawOrder(*tree(), [&](const Node& n) { order += n.getName() + " "; });
    EXPECT_EQ(order, "deep below over root mid first second ");
}

TEST(DrawOrderTest, AStateFlowsDownAndALeftOutNodeTakesItsSubtreeAlong) {
    auto root = tree();
    root->getChildByName("below")->setVisible(false);
    std::string seen;
    // The returned value is what the children receive as depth; nullopt skips the node and its
    // subtree, so "deep" and "over" vanish with "below".
    auto enter = [](const Node& n, int depth) -> std::optional<int> {
        if (!n.isVisible()) return std::nullopt;
        return depth + 1;
    };
    auto at = [&](const Node& n, int depth) { seen += n.getName() + ":" + std::to_string(depth) + " "; };
    walkInDrawOrder(*root, 0, enter, at);
    EXPECT_EQ(seen, "root:1 mid:2 first:2 second:2 ");
}

}  // namespace
}  // namespace stage
