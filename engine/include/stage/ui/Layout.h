#pragma once
// Layout files (see docs/layout-format.md) and their timelines.

#include <functional>
#include <string>

#include "stage/Action.h"
#include "stage/Node.h"

namespace stage::ui {

// Plays a layout's keyframed tracks on the node it runs on (the layout's root), 60 frames a second.
class ActionTimeline : public Action {
public:
    // Plays frames start..end; with loop, from start again after end.
    void gotoFrameAndPlay(int start, int end, bool loop);
    void gotoFrameAndPause(int frame);
    int getCurrentFrame() const;
    int getDuration() const;
    bool isPlaying() const;
    // Called once after the last frame of a non-looping play.
    void setLastFrameCallFunc(std::function<void()> fn);
    void step(float dt) override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override;
};

class LayoutLoader {
public:
    // Builds the node tree of a layout file; null (and a log line naming the file) when it is bad.
    static Ptr<Node> load(const std::string& file);
    // Builds the timeline of a layout file; null when it has none or is bad.
    static Ptr<ActionTimeline> loadTimeline(const std::string& file);
    // Builds from text (fuzzing, tests); name is used in log lines.
    static Ptr<Node> loadFromString(const std::string& json, const std::string& name);
};

}  // namespace stage::ui
