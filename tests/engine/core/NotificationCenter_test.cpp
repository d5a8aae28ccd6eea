/*
 * Posts notifications by name and checks which observers run, in what order and with what payload.
 * An observer is a callback filed under a target node and a name. Several tests change that list
 * during a post or let a target die, then read the result from counters and observerCount().
 */
#include "stage/NotificationCenter.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace stage {
namespace {

using testing::EngineTest;
using NotificationCenterTest = EngineTest;

TEST_F(NotificationCenterTest, APostCallsObserversOfTheNameInOrderWithThePayload) {
    NotificationCenter& nc = director_->notifications();
    auto a = Node::create(), b = Node::create();
    std::vector<std::string> journal;
    nc.addObserver(a.get(), "BuyResult", [&](Ref* o) {
        // The cast is unchecked, so whoever posts this name and whoever observes it must agree
        // that the payload is an Integer.
        journal.push_back("a " + std::to_string(static_cast<Integer*>(o)->getValue()));
    });
    nc.addObserver(b.get(), "BuyResult", [&](Ref*) { journal.push_back("b"); });
    nc.addObserver(b.get(), "UpdateStoneShow", [&](Ref*) { journal.push_back("stones"); });
    auto code = Integer::create(0);
    // The post takes a raw pointer; code holds the payload until the call is over.
    nc.postNotification("BuyResult", code.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"a 0", "b"}));
    EXPECT_EQ(nc.observerCount("BuyResult"), 2u);
}

TEST_F(NotificationCenterTest, ASecondAddForTheSameTargetAndNameReplacesTheFirst) {
    NotificationCenter& nc = director_->notifications();
    auto a = Node::create();
    int first = 0, second = 0;
    nc.addObserver(a.get(), "n", [&](Ref*) { ++first; });
    nc.addObserver(a.get(), "n", [&](Ref*) { ++second; });
    nc.postNotification("n");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(nc.observerCount("n"), 1u);
}

TEST_F(NotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalledAfterwards) {
    NotificationCenter& nc = director_->notifications();
    auto a = Node::create(), b = Node::create();
    int bCalls = 0;
    // a was added first and so is called first, which means b is removed while it is still due in
    // the same post.
    nc.addObserver(a.get(), "n", [&](Ref*) { nc.removeObserver(b.get(), "n"); });
    nc.addObserver(b.get(), "n", [&](Ref*) { ++bCalls; });
    nc.postNotification("n");
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(nc.observerCount("n"), 1u);
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItsOwnTargetFromTheStage) {
    NotificationCenter& nc = director_->notifications();
    auto dialog = Node::create();
    scene_->addChild(dialog);
    Node* raw = dialog.get();
    bool afterRemoval = false;
    nc.addObserver(raw, "BuyResult", [&, raw](Ref*) {
        // This withdraws the very entry being called, yet the lines below still use the captures.
        // The post has to keep both callback and node until the call returns.
        nc.removeAllObservers(raw);
        raw->removeFromParent();
        afterRemoval = raw->getParent() == nullptr;  // still alive until the call returns
    });
    // From here the test holds no reference, so the removal in the callback drops the scene's.
    dialog.reset();
    nc.postNotification("BuyResult");
    EXPECT_TRUE(afterRemoval);
    EXPECT_EQ(nc.observerCount("BuyResult"), 0u);
}

TEST_F(NotificationCenterTest, ADyingNodeTakesItsObserversWithIt) {
    NotificationCenter& nc = director_->notifications();
    {
        auto n = Node::create();
        nc.addObserver(n.get(), "a", [](Ref*) {});
        nc.addObserver(n.get(), "b", [](Ref*) {});
    }
    // No observer was removed by hand; the end of the block destroyed n, and that cleared both
    // names.
    EXPECT_EQ(nc.observerCount("a") + nc.observerCount("b"), 0u);
    auto m = Node::create();
    nc.addObserver(m.get(), "a", [](Ref*) {});
    nc.addObserver(m.get(), "b", [](Ref*) {});
    // The return value is the number of entries removed, here one for each name.
    EXPECT_EQ(nc.removeAllObservers(m.get()), 2);
}

}  // namespace
}  // namespace stage
