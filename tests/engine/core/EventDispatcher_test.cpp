/*
 * Feeds touches and key releases into the director and checks, mainly through a journal of
 * strings, which listeners are called and in what order. probe() adds a named node to a parent,
 * gives its listener four logging callbacks and registers it. Tests then replace single callbacks,
 * pause or remove nodes, and compare the journal. A touch asks the listeners from the node drawn
 * last downwards; those whose began callback returns true receive the later phases.
 */
#include <gtest/gtest.h>

#include "stage/Events.h"
#include "support/EngineFixture.h"

namespace stage {
namespace {

using testing::EngineTest;

// A node with a touch listener that records what it sees in a shared journal.
class EventDispatcherTest : public EngineTest {
  protected:
    struct Probe {
        Ptr<Node> node;
        Ptr<EventListenerTouchOneByOne> listener;
    };

    // claims is what onTouchBegan returns and swallows is a setting of the listener; they are
    // independent, so a probe can swallow yet decline. parent is dereferenced and must not be
    // null. The returned Probe holds a reference to both node and listener, which matters in the
    // tests about removal.
    Probe probe(const std::string& id, Node* parent, int z, bool claims, bool swallows) {
        Probe p{Node::create(), EventListenerTouchOneByOne::create()};
        p.node->setName(id);
        parent->addChild(p.node, z);
        p.listener->setSwallowTouches(swallows);
        // id and claims are captured by value because the callbacks outlive this call.
        p.listener->onTouchBegan = [this, id, claims](Touch*, Event*) {
            journal.push_back("began " + id);
            return claims;
        };
        p.listener->onTouchMoved = [this, id](Touch*, Event*) { journal.push_back("moved " + id); };
        p.listener->onTouchEnded = [this, id](Touch*, Event*) { journal.push_back("ended " + id); };
        p.listener->onTouchCancelled = [this, id](Touch*, Event*) { journal.push_back("cancelled " + id); };
        dispatcher()->addEventListenerWithSceneGraphPriority(p.listener, p.node.get());
        return p;
    }

    EventDispatcher* dispatcher() { return &director_->eventDispatcher(); }

    // One whole touch with a small move in the middle. No frame runs between the phases, so
    // whatever a handler removes has to be gone at once, not from the next frame on.
    void tap() {
        director_->touchBegan({10, 10});
        director_->touchMoved({12, 12});
        director_->touchEnded({12, 12});
    }

    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(EventDispatcherTest, TheNodeDrawnLastIsAskedFirst) {
    auto layer = Node::create();
    scene_->addChild(layer);
    probe("low", layer.get(), 1, false, false);
    probe("behind", layer.get(), -1, false, false);
    probe("high", layer.get(), 5, false, false);
    probe("later-same-z", layer.get(), 1, false, false);
    auto parentProbe = probe("parent", scene_.get(), 0, false, false);  // added after layer: drawn later
    probe("child-of-parent", parentProbe.node.get(), 0, false, false);
    probe("under-parent", parentProbe.node.get(), -1, false, false);
    director_->touchBegan({1, 1});
    // This is the draw order read backwards. z ranks siblings only: "parent" was added after layer
    // at the same z, so its whole subtree is asked before "high", although "high" has z 5. Inside
    // layer the drawing goes -1, 1, 1, 5, and of the two at z 1 the later arrival is asked first.
    EXPECT_EQ(journal, (Journal{"began child-of-parent", "began parent", "began under-parent", "began high",
                                "began later-same-z", "began low", "began behind"}));
}

TEST_F(EventDispatcherTest, ListenersOfOneNodeAreAskedInTheOrderAdded) {
    auto n = Node::create();
    scene_->addChild(n);
    for (std::string id : {"first", "second"}) {
        // Both listeners sit on one node, so draw order cannot separate them. Here the earlier one
        // is asked first, the reverse of what holds for sibling nodes of equal z.
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, id](Touch*, Event*) {
            journal.push_back(id);
            return false;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n.get());
    }
    director_->touchBegan({0, 0});
    EXPECT_EQ(journal, (Journal{"first", "second"}));
}

TEST_F(EventDispatcherTest, ClaimersGetTheRestOfTheTouchAndASwallowerHidesItFromThoseBelow) {
    probe("bottom", scene_.get(), 0, true, false);
    probe("middle-swallows", scene_.get(), 1, true, true);
    probe("top-claims", scene_.get(), 2, true, false);
    probe("top-declines", scene_.get(), 3, false, false);
    // "top-declines" returns false and hears no more. "top-claims" takes the touch but lets it
    // pass on, and "middle-swallows" takes it and ends the search, so "bottom" is not asked
    // although it would claim.
    tap();
    EXPECT_EQ(journal,
              (Journal{"began top-declines", "began top-claims", "began middle-swallows", "moved top-claims",
                       "moved middle-swallows", "ended top-claims", "ended middle-swallows"}));
}

TEST_F(EventDispatcherTest, ADecliningSwallowerDoesNotStopTheTouch) {
    probe("bottom", scene_.get(), 0, true, false);
    // Swallowing counts only together with a claim: this probe returns false, so "bottom" is still
    // asked.
    probe("top", scene_.get(), 1, false, true);
    tap();
    EXPECT_EQ(journal, (Journal{"began top", "began bottom", "moved bottom", "ended bottom"}));
}

TEST_F(EventDispatcherTest, OnlyNodesOnTheRunningSceneThatAreNotPausedAreAsked) {
    auto offStage = Node::create();
    // The three probes that must stay silent would all claim and swallow, and the two on the scene
    // lie above "live". If one of those were asked, "live" would be missing from the journal.
    probe("off-stage", offStage.get(), 0, true, true);
    auto paused = probe("paused", scene_.get(), 1, true, true);
    paused.node->pause();
    auto disabled = probe("disabled", scene_.get(), 2, true, true);
    disabled.listener->setEnabled(false);
    probe("live", scene_.get(), 0, false, false);
    director_->touchBegan({0, 0});
    EXPECT_EQ(journal, (Journal{"began live"}));
    journal.clear();
    paused.node->resume();
    // After resume() the probe at z 1 claims and swallows again, so "live" at z 0 is no longer
    // asked.
    director_->touchBegan({0, 0});
    EXPECT_EQ(journal, (Journal{"began paused"}));
}

TEST_F(EventDispatcherTest, AHandlerRemovingItsOwnNodeStopsItsLaterPhasesAndOthersStillRun) {
    auto top = probe("top", scene_.get(), 1, true, false);
    probe("bottom", scene_.get(), 0, true, false);
    Node* raw = top.node.get();
    top.listener->onTouchBegan = [this, raw](Touch*, Event*) {
        journal.push_back("began top");
        raw->removeFromParent(true);  // the scene held the last other reference but ours in the test
        return true;
    };
    // With the test's own references dropped, the removal inside the handler may release the node
    // and listener while that handler is still running. The touch must nevertheless go on to
    // "bottom".
    top.node.reset();
    top.listener.reset();
    tap();
    // The handler returned true, but its node was gone by then, so the claim brings it neither
    // moved nor ended.
    EXPECT_EQ(journal, (Journal{"began top", "began bottom", "moved bottom", "ended bottom"}));
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(EventDispatcherTest, AHandlerMayRemoveListenersAfterItAndTheyAreNotCalled) {
    auto top = probe("top", scene_.get(), 1, false, false);
    auto bottom = probe("bottom", scene_.get(), 0, true, false);
    top.listener->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("began top");
        bottom.node->removeFromParent(true);
        // This drops the test's references too, so the listener next in line for this same touch
        // may no longer exist when its turn comes.
        bottom = {};
        return false;
    };
    tap();
    EXPECT_EQ(journal, (Journal{"began top"}));
}

TEST_F(EventDispatcherTest, AClaimerRemovedMidTouchGetsNothingMore) {
    auto a = probe("a", scene_.get(), 1, true, false);
    auto b = probe("b", scene_.get(), 0, true, false);
    a.listener->onTouchMoved = [&](Touch*, Event*) {
        journal.push_back("moved a");
        // "a" lies above "b" and hears the move first, so "b" is removed after claiming the touch
        // but before its own moved call. The ended phase must leave it out as well.
        dispatcher()->removeEventListener(b.listener.get());
    };
    tap();
    EXPECT_EQ(journal, (Journal{"began a", "began b", "moved a", "ended a"}));
}

TEST_F(EventDispatcherTest, AListenerAddedDuringATouchIsAskedFromTheNextTouchOn) {
    auto opener = probe("opener", scene_.get(), 0, false, false);
    Ptr<Node> picker;
    opener.listener->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("began opener");
        // At z 5 the picker ranks above the opener, but it joins while the first touch is already
        // being handed out. The null check keeps the second touch from adding another one, which
        // gives opener, then picker and opener.
        if (!picker) picker = probe("picker", scene_.get(), 5, false, false).node;
        return false;
    };
    director_->touchBegan({0, 0});
    director_->touchBegan({0, 0});
    EXPECT_EQ(journal, (Journal{"began opener", "began picker", "began opener"}));
}

TEST_F(EventDispatcherTest, AHandlerReplacingTheSceneLeavesTheOldSceneDeaf) {
    auto a = probe("a", scene_.get(), 0, true, false);
    a.listener->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("began a");
        director_->replaceScene(Scene::create());
        return true;
    };
    director_->touchBegan({0, 0});
    // A frame passes so that the replacement can take effect. The touch was claimed before it, yet
    // the later phases reach nobody, and the listener is unregistered even though the test still
    // holds it.
    frames(1);
    director_->touchMoved({1, 1});
    director_->touchEnded({1, 1});
    EXPECT_EQ(journal, (Journal{"began a"}));
    EXPECT_FALSE(a.listener->isRegistered());
}

TEST_F(EventDispatcherTest, ASwallowingDialogShieldsTheBoardAndItsBlocksUntilItCloses) {
    auto board = probe("board", scene_.get(), 0, false, false);
    probe("block-1", board.node.get(), 1, false, false);
    probe("block-2", board.node.get(), 1, false, false);
    // The dialog is a child of the board, above the blocks at z 1, so it is asked before them and
    // before the board itself.
    auto dialog = probe("dialog", board.node.get(), 2, true, true);
    director_->touchBegan({0, 0});
    director_->touchEnded({0, 0});
    EXPECT_EQ(journal, (Journal{"began dialog", "ended dialog"}));
    journal.clear();
    dialog.listener->onTouchEnded = [&](Touch*, Event*) {
        journal.push_back("ended dialog");
        dialog.node->removeFromParent(true);  // the close button removes its dialog on release
    };
    tap();
    // The first tap ends with the dialog removing itself; the second finds the board open again.
    // The blocks are asked latest first, then the board, and since all of them decline, no moved
    // or ended follows.
    tap();
    EXPECT_EQ(journal, (Journal{"began dialog", "moved dialog", "ended dialog", "began block-2",
                                "began block-1", "began board"}));
}

TEST_F(EventDispatcherTest, ANewTouchCancelsTheOneStillHeld) {
    probe("a", scene_.get(), 0, true, false);
    director_->touchBegan({0, 0});
    // The held touch is cancelled before "a" is asked about the new one. Of the two releases that
    // follow, the first ends the new touch and the second finds nothing held and is ignored.
    director_->touchBegan({5, 5});
    director_->touchEnded({5, 5});
    director_->touchEnded({5, 5});
    EXPECT_EQ(journal, (Journal{"began a", "cancelled a", "began a", "ended a"}));
}

TEST_F(EventDispatcherTest, TouchLocationsAreReportedInDesignUnits) {
    auto p = probe("p", scene_.get(), 0, true, false);
    Vec2 start, moved, delta;
    p.listener->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        moved = t->getLocation();
        delta = t->getDelta();
    };
    director_->touchBegan({10, 20});
    director_->touchMoved({15, 18});
    EXPECT_EQ(start, Vec2(10, 20));
    EXPECT_EQ(moved, Vec2(15, 18));
    // The delta is new minus previous location: 15 - 10 = 5 and 18 - 20 = -2. With a single move
    // the previous location is also the start.
    EXPECT_EQ(delta, Vec2(5, -2));
}

TEST_F(EventDispatcherTest, KeyboardListenersGetKeyReleases) {
    auto n = Node::create();
    scene_->addChild(n);
    auto keys = EventListenerKeyboard::create();
    std::vector<int> codes;
    keys->onKeyReleased = [&](int code, Event*) { codes.push_back(code); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, n.get());
    director_->keyReleased(KEY_BACK);
    // The number is checked, not the constant, so renumbering KEY_BACK would show up here.
    EXPECT_EQ(codes, (std::vector<int>{6}));
}

TEST_F(EventDispatcherTest, BadRegistrationsAreRefusedWithALogLine) {
    dispatcher()->addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne::create(), nullptr);
    EXPECT_TRUE(logged("null node"));
    auto n = Node::create();
    scene_->addChild(n);
    auto l = EventListenerTouchOneByOne::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n.get());
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n.get());
    EXPECT_TRUE(logged("already registered"));
    // The listener with the null node was not counted, and the refused repeat left the first
    // registration in place.
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
}

}  // namespace
}  // namespace stage
