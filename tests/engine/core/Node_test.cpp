/*
 * Exercises the node tree on the fixture's scene: child order and lookup, refused edits, stage
 * hooks, transforms, drawing, and what becomes of a node's schedules, actions and listeners. Tests
 * add nodes under scene_, let time pass with frames(), and read the outcome from counters, the log
 * or a collected DrawList. HookNode writes down entering and leaving, and Marker emits one command
 * per node so that draw order can be read back. Schedules run only while their node is on the
 * stage, which is why several tests count steps before and after joining or leaving.
 */
#include "stage/Node.h"

#include <gtest/gtest.h>

#include "stage/Action.h"
#include "stage/DrawList.h"
#include "stage/Events.h"
#include "stage/Scheduler.h"
#include "stage/ui/Widget.h"
#include "support/EngineFixture.h"

namespace stage {
namespace {

using testing::EngineTest;
using NodeTest = EngineTest;

// The pointers are borrowed for comparison by identity and are good only while something still
// holds the children.
std::vector<Node*> childrenOf(const Node& n) {
    std::vector<Node*> out;
    for (auto& c : n.getChildren()) out.push_back(c.get());
    return out;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 2);
    parent->addChild(b, -1);
    parent->addChild(c, 2);
    parent->addChild(d, 0);
    EXPECT_EQ(childrenOf(*parent), (std::vector<Node*>{b.get(), d.get(), a.get(), c.get()}));
    // Reordering puts the node after the siblings already at its new z.
    a->setLocalZOrder(2);
    // a was at z 2 already, so even setting the same z counts as a fresh arrival and moves it
    // behind c.
    EXPECT_EQ(childrenOf(*parent), (std::vector<Node*>{b.get(), d.get(), c.get(), a.get()}));
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndName) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create();
    // The third argument is either an integer tag or a string name, and each has its own lookup.
    parent->addChild(a, 0, 101);
    parent->addChild(b, 0, "clickP");
    auto grandchild = Node::create();
    a->addChild(grandchild, 0, 7);
    EXPECT_EQ(parent->getChildByTag(101), a.get());
    EXPECT_EQ(parent->getChildByName("clickP"), b.get());
    EXPECT_EQ(parent->getChildByTag(7), nullptr) << "lookup covers direct children only";
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    EXPECT_EQ(a->getParent(), parent.get());
}

TEST_F(NodeTest, BadTreeEditsAreRefusedWithALogLine) {
    auto parent = Node::create(), other = Node::create(), child = Node::create();
    parent->addChild(nullptr);
    EXPECT_TRUE(logged("null child"));
    parent->addChild(child);
    // A child has one parent at a time. It must be removed from the first before another can take
    // it, and the refused call leaves it where it was.
    other->addChild(child);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_TRUE(logged("already has a parent"));
    other->removeChild(child.get());
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_TRUE(logged("is not a child"));
    // parent already holds child, so this would close a loop. The next check shows that no
    // half-made link remains.
    child->addChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_TRUE(logged("cycle"));
    parent->removeChildByTag(12345);
    EXPECT_TRUE(logged("no child with tag 12345"));
}

// Records the order of stage hooks.
class HookNode : public Node {
  public:
    // Both hooks write through this pointer without a check, so it must be set before the node
    // joins the stage.
    std::vector<std::string>* out = nullptr;
    std::string id;
    // The base call is what enters the children. Because it comes first here, a child reports
    // before its parent; onExit() writes before its base call, so there the parent reports first.
    void onEnter() override {
        Node::onEnter();
        out->push_back("enter " + id);
    }
    void onExit() override {
        out->push_back("exit " + id);
        Node::onExit();
    }
};

TEST_F(NodeTest, EnterAndExitRunRecursivelyWhenJoiningAndLeavingTheStage) {
    std::vector<std::string> events;
    auto parent = makeRef<HookNode>(), child = makeRef<HookNode>();
    parent->out = child->out = &events;
    parent->id = "parent";
    child->id = "child";
    parent->addChild(child);
    EXPECT_TRUE(events.empty()) << "not on the stage yet";
    scene_->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"enter child", "enter parent", "exit parent", "exit child"}));
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsSchedulesAndListenersOfTheSubtree) {
    auto parent = Node::create(), child = Node::create();
    parent->addChild(child);
    scene_->addChild(parent);
    int steps = 0;
    child->schedule([&](float) { ++steps; }, 0, "tick");
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    auto listener = EventListenerTouchOneByOne::create();
    director_->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, child.get());

    // The clean-up is asked of parent while all the registrations belong to child, so it has to
    // reach the descendants.
    parent->removeFromParent(true);
    // An interval of 0 runs a callback once per frame, so a surviving schedule would count 3 here.
    frames(3);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(listener->isRegistered());
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndReAddingResumes) {
    auto n = Node::create();
    scene_->addChild(n);
    int steps = 0;
    n->schedule([&](float) { ++steps; }, 0, "tick");
    frames(2);
    // Without clean-up the schedule is kept but stands still: 2 steps before leaving, none in the
    // two frames off the stage, and 2 after coming back make 4.
    n->removeFromParent(false);
    frames(2);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(n->isScheduled("tick"));
    scene_->addChild(n);
    frames(2);
    EXPECT_EQ(steps, 4);
}

TEST_F(NodeTest, SchedulesMadeBeforeJoiningTheStageWaitForIt) {
    auto n = Node::create();
    int steps = 0;
    n->schedule([&](float) { ++steps; }, 0, "tick");
    frames(2);
    EXPECT_EQ(steps, 0);
    scene_->addChild(n);
    frames(2);
    // The two frames that passed before joining are not made up for, so the count is 2, not 4.
    EXPECT_EQ(steps, 2);
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    // Each box belongs to a 60 by 40 node at (100, 200). With the anchor in the middle the origin
    // is 100 - 30 = 70 and 200 - 20 = 180; at scale 2 it is 100 - 60 = 40 and 200 - 40 = 160.
    // Turned by 90 degrees about its corner, the node reaches down from 200 to 140, and width and
    // height change places.
    struct Case {
        Vec2 anchor;
        float scale, rotation;
        Rect box;
    } cases[] = {
        {{0, 0}, 1, 0, {100, 200, 60, 40}},
        {{0.5f, 0.5f}, 1, 0, {70, 180, 60, 40}},
        {{0.5f, 0.5f}, 2, 0, {40, 160, 120, 80}},
        {{0, 0}, 1, 90, {100, 140, 40, 60}},  // clockwise: the width now points down
    };
    for (const Case& c : cases) {
        auto n = Node::create();
        n->setContentSize({60, 40});
        n->setPosition(100, 200);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scale);
        n->setRotation(c.rotation);
        Rect b = n->getBoundingBox();
        // Rotation goes through floating-point sine and cosine, so the values are compared with a
        // tolerance.
        EXPECT_NEAR(b.origin.x, c.box.origin.x, 1e-3);
        EXPECT_NEAR(b.origin.y, c.box.origin.y, 1e-3);
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3);
    }
}

TEST_F(NodeTest, WorldTransformsComposeAndInvert) {
    auto parent = Node::create(), child = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->addChild(child);
    child->setPosition(10, 20);
    child->setRotation(90);
    // The point passes through the child first, then the parent. Turning (5, 0) clockwise by 90
    // degrees gives (0, -5), the child's position makes it (10, 15), and the parent's scale and
    // position make it (120, 80).
    Vec2 w = child->convertToWorldSpace({5, 0});
    EXPECT_NEAR(w.x, 100 + 2 * 10, 1e-3);
    EXPECT_NEAR(w.y, 50 + 2 * (20 - 5), 1e-3);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

// Draws a rectangle per node so the draw order is visible.
class Marker : public Node {
  public:
    int id = 0;
    // world and opacity are passed on as received, so tests can read what the tree worked out for
    // this node. The text field only carries the id back to the test.
    void draw(DrawList& list, const Affine& world, float opacity) const override {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Rect;
        c.world = world;
        c.opacity = opacity;
        c.text = std::to_string(id);
        list.add(c);
    }
};

Ptr<Marker> marker(int id) {
    auto m = makeRef<Marker>();
    m->id = id;
    return m;
}

// Returns the ids in drawing order. A node that adds no command, such as the plain scene, leaves
// no trace in the result.
std::vector<std::string> drawn(const Director& d) {
    DrawList list;
    d.collectDrawList(list);
    std::vector<std::string> out;
    for (auto& c : list.commands()) out.push_back(c.text);
    return out;
}

TEST_F(NodeTest, DrawOrderPutsNegativeZBeforeTheParentAndSkipsHiddenSubtrees) {
    auto root = marker(1);
    auto below = marker(2), above = marker(3), hidden = marker(4), underHidden = marker(5);
    root->addChild(above, 1);
    root->addChild(below, -1);
    root->addChild(hidden, 0);
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    scene_->addChild(root);
    // Marker 5 is itself visible but is left out along with its hidden parent.
    EXPECT_EQ(drawn(*director_), (std::vector<std::string>{"2", "1", "3"}));
}

TEST_F(NodeTest, OpacityCascadesAndTheOrbitSquashNarrowsTheDrawing) {
    auto parent = marker(1), child = marker(2);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->addChild(child);
    child->setContentSize({100, 10});
    child->setOrbitSquash(0.5f);
    scene_->addChild(parent);
    DrawList list;
    director_->collectDrawList(list);
    ASSERT_EQ(list.commands().size(), 2u);
    // Each level multiplies its own share: 128 / 255 is about 0.502, and twice over about 0.252.
    EXPECT_NEAR(list.commands()[1].opacity, (128.0 / 255) * (128.0 / 255), 1e-4);
    // a is the x-axis scale of the drawing transform. Nothing else scales here, so it equals the
    // squash.
    EXPECT_NEAR(list.commands()[1].world.a, 0.5f, 1e-6);
    EXPECT_NEAR(child->getBoundingBox().size.width, 100, 1e-4) << "the squash is a drawing effect";
}

TEST_F(NodeTest, ADrawOffsetMovesTheDrawingOfTheSubtreeButNotTheNodeOrItsHitArea) {
    auto parent = ui::Widget::create();
    auto child = marker(2);
    parent->setContentSize({40, 40});
    parent->setPosition(100, 100);
    parent->setTouchEnabled(true);
    int touches = 0;
    // The comparison adds 1 for BEGAN and 0 for other types, so a press and its release count
    // once.
    parent->addTouchEventListener(
        [&](Ref*, ui::TouchEventType type) { touches += type == ui::TouchEventType::BEGAN; });
    parent->addChild(child);
    scene_->addChild(parent);
    parent->setDrawOffset({0, 60});

    DrawList list;
    director_->collectDrawList(list);
    ASSERT_EQ(list.commands().size(), 1u);
    // The parent is 40 high and centred on y 100, so its lower edge, where the child's origin
    // lies, is at 80. The offset lifts only the drawing, to 140.
    EXPECT_NEAR(list.commands()[0].world.ty, 80 + 60, 1e-4) << "the child is drawn 60 higher";
    EXPECT_EQ(parent->getPosition(), Vec2(100, 100));
    EXPECT_NEAR(parent->getBoundingBox().getMidY(), 100, 1e-4);
    EXPECT_NEAR(child->convertToWorldSpace({0, 0}).y, 80, 1e-4);

    // This point is in the middle of the square as drawn, but 40 above the upper edge of the real
    // one, which spans 80 to 120.
    director_->touchBegan({100, 160});
    director_->touchEnded({100, 160});
    EXPECT_EQ(touches, 0) << "where it is drawn is not where it is";
    director_->touchBegan({100, 100});
    director_->touchEnded({100, 100});
    EXPECT_EQ(touches, 1);
}

class HelloWorld : public Node {};

TEST_F(NodeTest, TypeNameIsTheDynamicClassWithoutTheEngineNamespace) {
    EXPECT_EQ(Node::create()->typeName(), "Node");
    EXPECT_EQ(scene_->typeName(), "Scene");
    // Only the engine's own namespace is cut off; the anonymous one inside it stays in the name.
    EXPECT_EQ(makeRef<HelloWorld>()->typeName(), "(anonymous namespace)::HelloWorld");
}

TEST_F(NodeTest, ANodeDyingWithRegistrationsLeavesNothingBehind) {
    int steps = 0;
    {
        auto n = Node::create();
        scene_->addChild(n);
        n->schedule([&](float) { ++steps; }, 0, "tick");
        n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        director_->eventDispatcher().addEventListenerWithSceneGraphPriority(
            EventListenerTouchOneByOne::create(), n.get());
        n->removeFromParent(false);  // no clean-up: the registrations stay until the node dies
    }
    // The node died at the end of the block above. Its destruction has to withdraw the schedule,
    // the action and the listener, or these frames and the touch would reach a dead node.
    frames(2);
    director_->touchBegan({1, 1});
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(director_->eventDispatcher().listenerCount(), 0u);
}

}  // namespace
}  // namespace stage
