/*
 * Covers how Ptr converts, casts and counts, and what happens when a node dies while the centre or
 * the scheduler is still working through its callbacks. The conversion rules are checked at
 * compile time by static_assert, the rest at run time. In the tests with a killer and a victim,
 * the killer runs first and releases the victim before its turn.
 */
#include "stage/Ref.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "stage/Label.h"
#include "stage/NotificationCenter.h"
#include "stage/Scheduler.h"
#include "stage/Sprite.h"
#include "support/EngineFixture.h"

namespace stage {
namespace {

using testing::EngineTest;
using RefTest = EngineTest;

// A Ptr widens to a base by itself; narrowing and taking a raw pointer are spelled out.
static_assert(std::is_convertible_v<Ptr<Sprite>, Ptr<Node>>);
// Neither an implicit conversion nor an explicit constructor narrows a Ptr, which leaves ptr_cast
// as the way down.
static_assert(!std::is_convertible_v<Ptr<Node>, Ptr<Sprite>>);
static_assert(!std::is_constructible_v<Ptr<Sprite>, const Ptr<Node>&>);
static_assert(!std::is_constructible_v<Ptr<Sprite>, const Ptr<Label>&>);
// A raw pointer becomes a Ptr only where the code spells it out, so sharing ownership stays
// visible at the call.
static_assert(!std::is_convertible_v<Node*, Ptr<Node>>);
static_assert(std::is_constructible_v<Ptr<Node>, Node*>);

// Objects come only from their factories: no class of the tree can be made on the stack or by new.
static_assert(std::is_abstract_v<Node> && std::is_abstract_v<Sprite> && std::is_abstract_v<Scene>);
static_assert(!std::is_default_constructible_v<Label>);
static_assert(!std::is_constructible_v<Integer, int>);

TEST_F(RefTest, PtrCastNarrowsOnlyToTheObjectsOwnClass) {
    Ptr<Node> node = Sprite::create();
    Ptr<Sprite> sprite = ptr_cast<Sprite>(node);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite.get(), node.get());
    // The cast adds a reference of its own and leaves node's in place, hence 2.
    EXPECT_EQ(node->referenceCount(), 2);
    // A wrong class gives null, as does casting a null Ptr, so callers must check the result.
    EXPECT_EQ(ptr_cast<Label>(node), nullptr);
    EXPECT_EQ(ptr_cast<Sprite>(Ptr<Node>()), nullptr);
}

TEST_F(RefTest, AMadeObjectIsNamedByItsOwnClass) {
    EXPECT_EQ(Sprite::create()->typeName(), "Sprite");
    EXPECT_EQ(Node::create()->typeName(), "Node");
}

TEST_F(RefTest, AnObserverWhoseNodeDiesDuringAPostIsSkipped) {
    NotificationCenter& nc = director_->notifications();
    auto killer = Node::create();
    auto victim = Node::create();
    int victimCalls = 0;
    // victim has no parent, so this lets go of the test's reference and the node dies with its
    // callback still due in this post.
    nc.addObserver(killer.get(), "n", [&](Ref*) { victim.reset(); });
    nc.addObserver(victim.get(), "n", [&](Ref*) { ++victimCalls; });
    nc.postNotification("n");
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(nc.observerCount("n"), 1u);
}

TEST_F(RefTest, AnObserverWithoutANodeIsRefused) {
    NotificationCenter& nc = director_->notifications();
    int calls = 0;
    // Observers go when their node dies; one without a node would have no such end.
    nc.addObserver(nullptr, "n", [&](Ref*) { ++calls; });
    nc.postNotification("n");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(nc.observerCount("n"), 0u);
    EXPECT_TRUE(logged("without a node"));
}

TEST_F(RefTest, AStepWhoseNodeDiesDuringTheUpdateIsSkipped) {
    auto killer = Node::create();
    auto victim = Node::create();
    scene_->addChild(killer);
    scene_->addChild(victim);
    int victimSteps = 0;
    killer->scheduleOnce(
        [&](float) {
            // Both steps are needed: the scene holds one reference and the local variable another.
            victim->removeFromParent();
            victim.reset();
        },
        0, "kill");
    victim->schedule([&](float) { ++victimSteps; }, 0, "step");
    // The first frame runs the killer's step with the victim's still to come; the second shows
    // that nothing of the victim is left in the scheduler.
    frames(2);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(victimSteps, 0);
}

}  // namespace
}  // namespace stage
