/*
 * Runs actions on nodes of a live scene and checks on which frame they end and what values they
 * leave. Each test starts an action, steps the director by a counted number of 1/60 s frames, and
 * reads the node back, so durations translate directly into frame counts. Many checks look one
 * frame before the end and again on it, comparing exactly, so a late finish or a rounding error
 * shows up.
 */
#include "stage/Action.h"

#include <gtest/gtest.h>

#include "stage/Scheduler.h"
#include "support/EngineFixture.h"

namespace stage {
namespace {

using testing::EngineTest;

class ActionTest : public EngineTest {
  protected:
    // The base has to run first, since it makes the scene the node is added to. An action advances
    // here because its node is part of the running scene.
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        scene_->addChild(node);
    }
    Ptr<Node> node;
};

TEST_F(ActionTest, AScaleByFinishesOnItsFortyEighthFrameExactlyOnItsEndValue) {
    node->setScale(1);
    node->runAction(ScaleBy::create(0.8f, 1.2f));
    // 0.8 s at 1/60 s a frame is 48 frames, so after 47 the action must still be running. Rounding
    // in the summed time must not push the end to frame 49.
    frames(47);
    EXPECT_LT(node->getScale(), 1.2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getScale(), 1.2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ADrawOffsetEasesOutToItsEndWithoutMovingTheNode) {
    node->setPosition(10, 20);
    node->setDrawOffset({0, 120});
    node->runAction(DrawOffsetTo::create(0.15f, {0, 0}));
    frames(4);  // a little under half the time
    const float early = node->getDrawOffset().y;
    // After 4 of 9 frames a linear move would still have 120 * 5 / 9, about 66.7, to go, so a
    // value under 60 shows the easing.
    EXPECT_LT(early, 60) << "more than half the way is done before half the time";
    EXPECT_GT(early, 0);
    frames(4);
    EXPECT_GT(node->getDrawOffset().y, 0);
    EXPECT_LT(node->getDrawOffset().y, early);
    frames(1);
    EXPECT_EQ(node->getDrawOffset(), Vec2(0, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
}

TEST_F(ActionTest, LeafActionsLandOnTheirEndValues) {
    struct Case {
        const char* name;
        std::function<ActionPtr()> make;
        std::function<bool(const Node&)> landed;
    } cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.5f, {30, 40});
         },
         [](const Node& n) { return n.getPosition() == Vec2(30, 40); }},
        {"MoveBy",
         [] {
             return MoveBy::create(0.5f, {-10, 5});
         },
         [](const Node& n) { return n.getPosition() == Vec2(90, 105); }},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 0.5f, 2); },
         [](const Node& n) { return n.getScaleX() == 0.5f && n.getScaleY() == 2; }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 360); },
         [](const Node& n) { return n.getRotation() == 370; }},
        {"RotateTo", [] { return RotateTo::create(0.5f, 350); },
         [](const Node& n) { return n.getRotation() == -10; }},
        {"FadeTo", [] { return FadeTo::create(0.5f, 0); }, [](const Node& n) { return n.getOpacity() == 0; }},
    };
    // Every case starts at (100, 100), turned by 10. So MoveBy ends at (90, 105), RotateBy at 10 +
    // 360 = 370 without wrapping, and RotateTo 350 takes the short way, 20 back to -10, which is
    // the same direction.
    for (const Case& c : cases) {
        auto n = Node::create();
        scene_->addChild(n);
        n->setPosition(100, 100);
        n->setRotation(10);
        n->runAction(c.make());
        frames(29);
        EXPECT_FALSE(c.landed(*n)) << c.name << " finished early";
        frames(1);
        EXPECT_TRUE(c.landed(*n)) << c.name;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionTest, APulseForeverReturnsExactlyToItsScaleEveryCycle) {
    auto grow = ScaleBy::create(0.8f, 1.2f);
    // Both legs take 48 frames. Rounding left over by the reverse, or time lost at a turn, would
    // build up over the 20 cycles and break the exact comparisons.
    node->runAction(RepeatForever::create(Sequence::create({grow, grow->reverse()})));
    for (int cycle = 0; cycle < 20; ++cycle) {
        frames(48);
        EXPECT_EQ(node->getScale(), 1.2f) << "cycle " << cycle;
        frames(48);
        EXPECT_EQ(node->getScale(), 1.0f) << "cycle " << cycle;
    }
}

TEST_F(ActionTest, ASequenceCallsItsFunctionOnTheFrameItsDelayEnds) {
    std::vector<uint64_t> calls;
    node->runAction(Sequence::create(
        {DelayTime::create(1.0f), CallFunc::create([&] { calls.push_back(director_->getTotalFrames()); })}));
    frames(120);
    // A single entry in 120 frames shows that the call is not repeated, and the value 60 shows
    // that the counter already includes the frame being run.
    EXPECT_EQ(calls, (std::vector<uint64_t>{60}));
}

TEST_F(ActionTest, RepeatForeverOfADelayedCallFiresOncePerPeriod) {
    std::vector<uint64_t> calls;
    node->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back(director_->getTotalFrames()); })})));
    frames(120);
    // A frame lost at each restart would give 30, 61, 92 instead.
    EXPECT_EQ(calls, (std::vector<uint64_t>{30, 60, 90, 120}));
}

TEST_F(ActionTest, SpawnRunsSideBySideAndRepeatRunsTheGivenNumberOfTimes) {
    node->setPosition(0, 0);
    node->runAction(Spawn::create({MoveBy::create(0.5f, {10, 0}), ScaleTo::create(1.0f, 3)}));
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    // The move is over but the scale is not; the spawn counts as one running action until its
    // longest part ends.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(30);
    EXPECT_EQ(node->getScale(), 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    node->runAction(Repeat::create(MoveBy::create(0.25f, {1, 0}), 3));
    frames(45);
    EXPECT_EQ(node->getPosition(), Vec2(13, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ACallFuncMayRemoveItsOwnNodeAndTheRestOfTheSequenceDoesNotRun) {
    bool after = false;
    // A plain pointer, because a counted one captured by the callback would keep the node alive,
    // and the removal would no longer drop its last reference.
    Node* raw = node.get();
    raw->runAction(Sequence::create(
        {CallFunc::create([raw] { raw->removeFromParent(true); }), CallFunc::create([&] { after = true; })}));
    node.reset();  // the scene holds the only other reference
    frames(2);
    EXPECT_FALSE(after);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOffItsParent) {
    node->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    frames(6);
    // 6 frames make 0.1 s. The test's own reference keeps the node valid for this check after the
    // removal.
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(ActionTest, TheTimeScaleStretchesActionsAndZeroFreezesThem) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    director_->scheduler().setTimeScale(0);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    director_->scheduler().setTimeScale(2);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

TEST_F(ActionTest, StoppedAndTaggedActionsCanBeFoundAndStopped) {
    auto a = RotateBy::create(1, 90);
    a->setTag(7);
    node->runAction(a);
    EXPECT_EQ(node->getActionByTag(7), a.get());
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    frames(10);
    EXPECT_EQ(node->getRotation(), 0);
}

TEST_F(ActionTest, TheSameActionRunOnTwoNodesRunsOnBoth) {
    auto other = Node::create();
    scene_->addChild(other);
    auto move = MoveBy::create(0.5f, {10, 0});
    node->runAction(move);
    other->runAction(move);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));
}

// The card turn: the back turns away, hides, then the front shows and turns in.
TEST_F(ActionTest, ACardTurnIsEdgeOnHalfwayAndFaceUpAtTheEnd) {
    auto card = Node::create(), front = Node::create(), back = Node::create();
    card->addChild(front);
    card->addChild(back);
    scene_->addChild(card);
    front->setVisible(false);
    const float d = 1.0f;
    auto turnAway = OrbitCamera::create(d / 2, 1, 0, 0, -90, 0, 0);
    auto turnIn = OrbitCamera::create(d / 2, 1, 0, 90, -90, 0, 0);
    // The sequence runs on the back, and TargetedAction aims its last part at the front. Show and
    // Hide take no time, so the swap falls in the frame that ends the first turn.
    back->runAction(
        Sequence::create({Show::create(), turnAway, Hide::create(),
                          TargetedAction::create(front.get(), Sequence::create({Show::create(), turnIn}))}));
    frames(15);
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(front->isVisible());
    // After 15 of 30 frames the back has turned 45 degrees, and the squash is the cosine of that
    // angle, about 0.707.
    EXPECT_NEAR(back->getOrbitSquash(), std::cos(45 * 3.14159265 / 180), 1e-5);
    frames(14);
    EXPECT_TRUE(back->isVisible());
    EXPECT_GT(back->getOrbitSquash(), 0);
    frames(1);  // 0.5 s: edge-on, faces swapped in the same frame
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(back->getOrbitSquash(), 0);
    EXPECT_TRUE(front->isVisible());
    EXPECT_EQ(front->getOrbitSquash(), 0);
    frames(29);
    EXPECT_LT(front->getOrbitSquash(), 1);
    frames(1);  // 1.0 s: face up
    EXPECT_EQ(front->getOrbitSquash(), 1);
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(back->isVisible());
}

TEST_F(ActionTest, ReversesUndoTheirActions) {
    node->setPosition(5, 5);
    node->setScale(2);
    auto seq = Sequence::create({MoveBy::create(0.5f, {10, -4}), ScaleBy::create(0.5f, 3)});
    node->runAction(Sequence::create({seq, seq->reverse()}));
    // Four half-second parts: the position goes from (5, 5) to (15, 1) and back, the scale from 2
    // to 6 and back.
    frames(120);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(node->getScale(), 2);
    // A plain call has nothing to undo: reverse() gives null and logs it, so a caller must check
    // the result before using it.
    EXPECT_EQ(CallFunc::create([] {})->reverse(), nullptr);
    EXPECT_TRUE(logged("has no reverse"));
}

}  // namespace
}  // namespace stage
