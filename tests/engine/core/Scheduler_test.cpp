/*
 * Checks when scheduled steps fire, by running the director frame by frame and either counting
 * calls or noting getTotalFrames() inside them. The expected numbers rest on 60 frames to the
 * second, so a 0.05 s step is due on every third frame. Most steps are set through a node placed
 * in scene_; two tests call Scheduler::schedule directly to choose the target themselves. The
 * callbacks capture locals of the test by reference, so no frame may run once the test body has
 * returned.
 */
#include "stage/Scheduler.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace stage {
namespace {

using testing::EngineTest;
using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, ATwentiethOfASecondStepFiresTwentyTimesPerSecondWithoutDrift) {
    auto n = Node::create();
    scene_->addChild(n);
    std::vector<uint64_t> firedOn;
    n->schedule(
        [&](float dt) {
            EXPECT_FLOAT_EQ(dt, 0.05f);
            firedOn.push_back(director_->getTotalFrames());
        },
        0.05f, "step");
    frames(60);
    EXPECT_EQ(firedOn.size(), 20u);
    EXPECT_EQ(firedOn.front(), 3u);
    EXPECT_EQ(firedOn.back(), 60u);
    // Over 36,000 more frames a rounding error that builds up would show: the count must be
    // exactly 12,020 and the last firing must fall on frame 36,060.
    frames(60 * 600);  // ten minutes later
    EXPECT_EQ(firedOn.size(), 20u * 601);
    EXPECT_EQ(firedOn.back(), 60u * 601);
}

TEST_F(SchedulerTest, TheTimeScaleMultipliesStepTimeAndZeroFreezesIt) {
    auto n = Node::create();
    scene_->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0.05f, "step");
    struct Case {
        float scale;
        int frames, fired;
    } cases[] = {{1, 60, 20}, {0, 60, 0}, {2, 60, 40}, {0.5f, 60, 10}, {5, 6, 10}};
    // The step stays scheduled from case to case, so each case covers a whole number of steps and
    // leaves no remainder for the next. At scale 5 a frame brings about 0.083 s, more than one
    // step: 6 frames make 0.5 s and 10 firings, so some frames must fire twice.
    for (const Case& c : cases) {
        fired = 0;
        director_->scheduler().setTimeScale(c.scale);
        frames(c.frames);
        EXPECT_EQ(fired, c.fired) << "scale " << c.scale;
    }
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    auto n = Node::create();
    scene_->addChild(n);
    std::vector<uint64_t> firedOn;
    n->scheduleOnce([&](float) { firedOn.push_back(director_->getTotalFrames()); }, 2.0f, "openAll");
    frames(300);
    EXPECT_EQ(firedOn, (std::vector<uint64_t>{120}));
    EXPECT_FALSE(n->isScheduled("openAll"));
}

TEST_F(SchedulerTest, RepeatCountAndDelayAreHonoured) {
    Scheduler& s = director_->scheduler();
    auto target = Node::create();
    std::vector<uint64_t> firedOn;
    // A repeat count of 2 gives three firings. The 0.5 s delay takes 30 frames and the first 0.1 s
    // interval comes after it: 30 + 6 = 36, then 42 and 48.
    s.schedule([&](float) { firedOn.push_back(director_->getTotalFrames()); }, target.get(), 0.1f, 2, 0.5f,
               false, "k");
    frames(120);
    EXPECT_EQ(firedOn, (std::vector<uint64_t>{36, 42, 48}));
}

TEST_F(SchedulerTest, PausedTargetsStandStillAndResumeWhereTheyWere) {
    auto n = Node::create();
    scene_->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0.05f, "step");
    frames(2);
    n->pause();
    frames(30);
    EXPECT_EQ(fired, 0);
    n->resume();
    frames(1);
    EXPECT_EQ(fired, 1) << "the two frames before the pause still count";
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesTheStep) {
    auto n = Node::create();
    scene_->addChild(n);
    int first = 0, second = 0;
    n->schedule([&](float) { ++first; }, 0, "k");
    n->schedule([&](float) { ++second; }, 0, "k");
    // An interval of 0 fires once per frame, so three frames give three calls.
    frames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 3);
    n->unschedule("k");
    frames(3);
    EXPECT_EQ(second, 3);
}

TEST_F(SchedulerTest, AStepMayUnscheduleItselfAndOthersOrRemoveItsNode) {
    auto a = Node::create(), b = Node::create();
    scene_->addChild(a);
    scene_->addChild(b);
    int aFired = 0, bFired = 0;
    Node* rawA = a.get();
    a->schedule(
        [&, rawA](float) {
            ++aFired;
            b->unschedule("b");
            rawA->unschedule("a");
            rawA->removeFromParent();  // the scene held the other reference
        },
        0, "a");
    b->schedule([&](float) { ++bFired; }, 0, "b");
    // Leaves the scene as a's owner, so removeFromParent() can free the node while its own step is
    // running. The step uses rawA because a, captured by reference, is null by then.
    a.reset();
    frames(3);
    EXPECT_EQ(aFired, 1);
    // b's step was due in the same frame, so unscheduling has to take effect within the running
    // update.
    EXPECT_EQ(bFired, 0);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, AStepMadeDuringAnUpdateFirstRunsInTheNextOne) {
    auto n = Node::create();
    scene_->addChild(n);
    std::vector<std::string> journal;
    n->scheduleOnce(
        [&](float) {
            journal.push_back("outer");
            n->schedule([&](float) { journal.push_back("inner"); }, 0, "inner");
        },
        0, "outer");
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer"}));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(SchedulerTest, ADeadTargetIsRefusedWithALogLine) {
    int fired = 0;
    director_->scheduler().schedule([&](float) { ++fired; }, nullptr, 0, -1, 0, false, "k");
    frames(2);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(logged("dead"));
}

TEST_F(SchedulerTest, StepsOfTheOldSceneStopWhenItIsReplaced) {
    auto n = Node::create();
    scene_->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0, "k");
    // n is still held here, so its step must end because the scene went, not because the node
    // died.
    director_->replaceScene(Scene::create());
    frames(3);
    EXPECT_EQ(fired, 0) << "the replacement takes effect before the frame's steps";
    EXPECT_FALSE(n->isScheduled("k"));
}

}  // namespace
}  // namespace stage
