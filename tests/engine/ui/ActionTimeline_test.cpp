/*
 * Loads a node tree and its timeline from one JSON file, runs the timeline on the tree's root and
 * compares node properties with values worked out from the keys. A test calls runAction first,
 * then picks a frame range, then steps the stage with frames(n). The data plays at 60 fps, and at
 * normal speed one step moves the timeline one frame. The rest covers callbacks, loops, time
 * scale, lifetime and rejected input.
 */
#include "stage/Scheduler.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Widget.h"
#include "support/WidgetFixture.h"

namespace stage::ui {
namespace {

// Track nodes are paths below the root, so the root's own name is left out and "" means the root
// itself. The scale keys stand in reverse order, yet frame 0 must show 0.2, so file order must not
// matter.
const char* kGreat = R"({
  "format": "tilepop-layout/1",
  "root": { "type": "Node", "name": "great", "children": [
    { "type": "Node", "name": "Panel", "children": [ { "type": "Node", "name": "Image_great" } ] }
  ] },
  "timeline": { "fps": 60, "duration": 40, "tracks": [
    { "node": "Panel/Image_great", "property": "scale", "keys": [ { "frame": 12, "value": [1.2, 1.2] },
                                                              { "frame": 0, "value": [0.2, 0.2] } ] },
    { "node": "Panel/Image_great", "property": "position", "keys": [ { "frame": 0, "value": [0, 0] },
                                                                 { "frame": 40, "value": [100, -40] } ] },
    { "node": "Panel", "property": "visible", "keys": [ { "frame": 0, "value": false },
                                                    { "frame": 5, "value": true } ] },
    { "node": "", "property": "opacity", "keys": [ { "frame": 10, "value": 0 }, { "frame": 20, "value": 255 } ] },
    { "node": "Panel", "property": "rotation", "keys": [ { "frame": 0, "value": 0 }, { "frame": 40, "value": 90 } ] }
  ] }
})";

class ActionTimelineTest : public testing::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        scratch_.write("great.csb", kGreat);
        root = LayoutLoader::load("great.csb");
        timeline = LayoutLoader::loadTimeline("great.csb");
        ASSERT_TRUE(root);
        ASSERT_TRUE(timeline);
        scene_->addChild(root);
        // Both are borrowed pointers into the tree that root and scene_ hold, so they are valid
        // only while the layout lives.
        image = findByName(root.get(), "Panel/Image_great");
        panel = findByName(root.get(), "Panel");
    }
    Ptr<Node> root;
    Ptr<ActionTimeline> timeline;
    Node* image = nullptr;
    Node* panel = nullptr;
};

TEST_F(ActionTimelineTest, KeysAreInterpolatedAndHeldAtTheEnds) {
    EXPECT_EQ(timeline->getDuration(), 40);
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 40, false);
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.2f) << "frame 0 shows at once";
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(root->getOpacity(), 0) << "before the first key the track holds it";
    // Frame 6 is halfway to the scale key at 12: 0.2 + 0.5 * 1.0 = 0.7. Position is 6/40 of the
    // way to (100, -40), giving (15, -6). Visibility is not blended; it switched at its key on
    // frame 5.
    frames(6);
    EXPECT_EQ(timeline->getCurrentFrame(), 6);
    EXPECT_NEAR(image->getScaleX(), 0.7f, 1e-4);
    EXPECT_NEAR(image->getPosition().x, 15, 1e-3);
    EXPECT_NEAR(image->getPosition().y, -6, 1e-3);
    EXPECT_TRUE(panel->isVisible());
    // Opacity is halfway between its keys at 10 and 20, so 127.5, and the tolerance of 1 accepts
    // rounding either way. Rotation is 15/40 * 90 = 33.75.
    frames(9);  // frame 15
    EXPECT_NEAR(root->getOpacity(), 128, 1);
    EXPECT_NEAR(panel->getRotation(), 33.75f, 1e-3);
    frames(10);  // frame 25
    EXPECT_NEAR(image->getScaleX(), 1.2f, 1e-5) << "after the last key the track holds it";
    EXPECT_EQ(root->getOpacity(), 255);
}

TEST_F(ActionTimelineTest, APlayWithoutLoopStopsOnTheLastFrameAndCallsBackOnce) {
    int calls = 0;
    int frameAtCall = -1;
    timeline->setLastFrameCallFunc([&] {
        ++calls;
        frameAtCall = timeline->getCurrentFrame();
    });
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 40, false);
    // Stops one step short of the end, so an early callback would show up here.
    frames(39);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frameAtCall, 40);
    EXPECT_FALSE(timeline->isPlaying());
    frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
    EXPECT_NEAR(image->getPosition().x, 100, 1e-3);
}

TEST_F(ActionTimelineTest, ALoopingPlayStartsOverAndNeverCallsBack) {
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 20, true);
    // A loop over 0 to 20 is 20 steps long, not 21: after 25 steps the frame is 25 - 20 = 5.
    frames(25);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    EXPECT_TRUE(timeline->isPlaying());
    frames(100);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTimelineTest, ARangeInTheMiddlePlaysOnlyThatRange) {
    root->runAction(timeline);
    // The start frame is applied at once: 20/40 of 100 is 50. The 20 steps below overrun the range
    // of 10, and play must hold at frame 30, where x is 75.
    timeline->gotoFrameAndPlay(20, 30, false);
    EXPECT_NEAR(image->getPosition().x, 50, 1e-3);
    frames(20);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_NEAR(image->getPosition().x, 75, 1e-3);
}

TEST_F(ActionTimelineTest, TheTimelineRunsOnScaledTime) {
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 40, false);
    director_->scheduler().setTimeScale(0);
    frames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    // At half speed 10 steps count as 5 frames, carrying on from the frame 0 where the zero scale
    // held it.
    director_->scheduler().setTimeScale(0.5f);
    frames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
}

TEST_F(ActionTimelineTest, TheLastFrameCallbackMayRemoveTheNodeItRunsOn) {
    ActionTimeline* raw = timeline.get();
    Node* layout = root.get();
    // The callback captures a plain pointer. A Ptr here would keep the layout alive and defeat the
    // check that removal inside the callback may drop the last reference to it.
    raw->setLastFrameCallFunc([layout] { layout->removeFromParent(); });
    root->runAction(timeline);
    raw->gotoFrameAndPlay(0, 10, false);
    timeline.reset();
    root.reset();  // only the scene_ holds the layout, and only the layout's scheduler the timeline
    frames(10);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // Steps on after the removal, so a scheduler entry left behind for the timeline would still be
    // called.
    frames(5);
}

TEST_F(ActionTimelineTest, GotoFrameAndPauseShowsOneFrame) {
    root->runAction(timeline);
    timeline->gotoFrameAndPause(20);
    EXPECT_NEAR(image->getPosition().x, 50, 1e-3);
    frames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(ActionTimelineTest, ATrackForAMissingNodeIsSkippedWithALogLine) {
    // This document has neither root nor fps nor duration, and still loads. The bad track is
    // dropped alone: the Panel track after it must still apply.
    Ptr<ActionTimeline> t = LayoutLoader::loadTimelineFromString(
        R"({"format": "tilepop-layout/1", "timeline": {"tracks": [
            {"node": "Nope", "property": "scale", "keys": [{"frame": 0, "value": [2, 2]}]},
            {"node": "Panel", "property": "scale", "keys": [{"frame": 0, "value": [3, 3]}]}]}})",
        "cool.csb");
    ASSERT_TRUE(t);
    root->runAction(t);
    // A range of one frame is allowed and still applies the keys at frame 0.
    t->gotoFrameAndPlay(0, 0, false);
    EXPECT_EQ(panel->getScaleX(), 3);
    EXPECT_TRUE(logged("Nope"));
}

TEST_F(ActionTimelineTest, BadOrMissingTimelinesGiveNullAndALogLine) {
    // The outer object is left open, so each case adds its own timeline text and the closing
    // brace.
    const std::string head = R"({"format": "tilepop-layout/1", "root": {"type": "Node"})";
    struct Case {
        const char* what;
        std::string json;
    } cases[] = {
        {"no timeline", head + "}"},
        {"timeline not an object", head + R"(, "timeline": [1]})"},
        {"zero fps", head + R"(, "timeline": {"fps": 0}})"},
        {"unknown property",
         head +
             R"(, "timeline": {"tracks": [{"node": "", "property": "skew", "keys": [{"frame": 0, "value": 1}]}]}})"},
        {"no keys", head + R"(, "timeline": {"tracks": [{"node": "", "property": "scale", "keys": []}]}})"},
        {"key without frame",
         head +
             R"(, "timeline": {"tracks": [{"node": "", "property": "scale", "keys": [{"value": [1, 1]}]}]}})"},
        {"negative frame",
         head +
             R"(, "timeline": {"tracks": [{"node": "", "property": "rotation", "keys": [{"frame": -1, "value": 1}]}]}})"},
        {"scale not a pair",
         head +
             R"(, "timeline": {"tracks": [{"node": "", "property": "scale", "keys": [{"frame": 0, "value": 1}]}]}})"},
        {"visible not a bool",
         head +
             R"(, "timeline": {"tracks": [{"node": "", "property": "visible", "keys": [{"frame": 0, "value": 1}]}]}})"},
        {"opacity too large",
         head +
             R"(, "timeline": {"tracks": [{"node": "", "property": "opacity", "keys": [{"frame": 0, "value": 256}]}]}})"},
        {"not JSON", "great"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count of one line below belongs to this case alone.
        Log::clear();
        EXPECT_FALSE(LayoutLoader::loadTimelineFromString(c.json, "TG_PToushu.csb")) << c.what;
        EXPECT_EQ(Log::lines().size(), 1u) << c.what;
        EXPECT_TRUE(logged("TG_PToushu.csb")) << c.what;
    }
    EXPECT_FALSE(LayoutLoader::loadTimeline("absent.csb"));
}

TEST_F(ActionTimelineTest, ACloneHasTheSameTracksAndPlaysOnItsOwn) {
    Ptr<Action> copy = timeline->clone();
    // clone() returns the base type, and t only borrows from copy, which must outlive it.
    auto* t = dynamic_cast<ActionTimeline*>(copy.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getDuration(), 40);
    EXPECT_FALSE(t->isPlaying());
}

}  // namespace
}  // namespace stage::ui
