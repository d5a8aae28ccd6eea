#pragma once
// Layout files (see docs/layout-format.md) and their timelines.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/Action.h"
#include "stage/Node.h"

namespace stage::ui {

// The keyframed tracks of a layout, shared by a timeline and its clones.
struct TimelineData;

// Plays a layout's keyframed tracks on the node it runs on (the layout's root), 60 frames a second.
// It is never done on its own, so it can be played again; it stops with its node.
class ActionTimeline : public Action {
  public:
    // Makes a timeline over tracks read from a layout file.
    static Ptr<ActionTimeline> create(std::shared_ptr<const TimelineData> data);
    // Plays frames start..end; with loop, from start again after end.
    void gotoFrameAndPlay(int start, int end, bool loop);
    // Shows one frame and stops there.
    void gotoFrameAndPause(int frame);
    int getCurrentFrame() const;
    int getDuration() const;
    bool isPlaying() const { return playing_; }
    // Called once after the last frame of a non-looping play; it may remove the node the timeline
    // runs on.
    void setLastFrameCallFunc(std::function<void()> fn) { lastFrame_ = std::move(fn); }
    void step(float dt) override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    Ptr<Action> clone() const override;

  protected:
    // Made by create() (makeRef), never on its own.
    ActionTimeline() = default;

  private:
    void apply();
    std::shared_ptr<const TimelineData> data_;
    std::vector<Ptr<Node>> bound_;  // node of each track on the current target
    std::function<void()> lastFrame_;
    double frame_ = 0;
    int start_ = 0, end_ = 0;
    bool loop_ = false;
    bool playing_ = false;
};

class LayoutLoader {
  public:
    // Builds the node tree of a layout file; null (and a log line naming the file) when it is bad.
    static Ptr<Node> load(const std::string& file);
    // Builds the timeline of a layout file; null (and a log line) when it has none or is bad.
    static Ptr<ActionTimeline> loadTimeline(const std::string& file);
    // Build from text (fuzzing, tests); name is used in log lines.
    static Ptr<Node> loadFromString(const std::string& json, const std::string& name);
    static Ptr<ActionTimeline> loadTimelineFromString(const std::string& json, const std::string& name);
};

}  // namespace stage::ui
