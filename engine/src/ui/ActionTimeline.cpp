/*
 * Plays keyframe tracks on the nodes below an action's target. startWithTarget binds each track to
 * a node by name, the goto calls set range and position, and each step turns elapsed time into
 * frames and has apply write the sampled values. Play may be requested before there is a target:
 * apply then does nothing and startWithTarget writes the first pose.
 */
#include <algorithm>
#include <cmath>

#include "TimelineReader.h"
#include "stage/Log.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Widget.h"

namespace stage::ui {

namespace {

// Slack, in frames, for sums of dt * fps that land just short of a whole frame: 11.9999999 counts
// as 12.
constexpr double kTolerance = 1e-6;

// Returns the track's value at frame: linear between keys, held before the first and after the last.
TimelineKey sample(const std::vector<TimelineKey>& keys, double frame) {
    // keys must be non-empty and sorted by frame. These two tests leave a frame strictly inside
    // the range, so the search below yields neither begin nor end.
    if (frame <= keys.front().frame) return keys.front();
    if (frame >= keys.back().frame) return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const TimelineKey& k) { return f < k.frame; });
    const TimelineKey& b = *next;
    const TimelineKey& a = *(next - 1);
    TimelineKey out = a;  // visibility holds the earlier key
    double span = b.frame - a.frame;
    if (span > 0) {
        // Between keys at frames 10 and 20 with x going from 0 to 100, frame 15 gives t = 0.5 and
        // x = 50.
        float t = static_cast<float>((frame - a.frame) / span);
        out.x = a.x + (b.x - a.x) * t;
        out.y = a.y + (b.y - a.y) * t;
    }
    return out;
}

}  // namespace

Ptr<ActionTimeline> ActionTimeline::create(std::shared_ptr<const TimelineData> data) {
    if (!data) return nullptr;
    Ptr<ActionTimeline> timeline = makeRef<ActionTimeline>();
    timeline->data_ = std::move(data);
    return timeline;
}

int ActionTimeline::getDuration() const {
    return data_ ? data_->duration : 0;
}

int ActionTimeline::getCurrentFrame() const {
    return static_cast<int>(std::floor(frame_ + kTolerance));
}

void ActionTimeline::gotoFrameAndPlay(int start, int end, bool loop) {
    start_ = std::max(0, start);
    end_ = std::max(start_, end);
    loop_ = loop;
    frame_ = start_;
    playing_ = true;
    apply();
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    frame_ = std::max(0, frame);
    playing_ = false;
    apply();
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bound_.clear();
    if (!data_ || !target) return;
    for (const TimelineTrack& track : data_->tracks) {
        Node* node = findByName(target, track.node);
        if (!node)
            log("timeline: no node \"%s\" under \"%s\"; its track is skipped", track.node.c_str(),
                target->getName().c_str());
        // A missing node still takes a slot, as null, because apply pairs bound_[i] with
        // tracks[i].
        bound_.emplace_back(node);
    }
    if (playing_) apply();
}

void ActionTimeline::stop() {
    bound_.clear();
    playing_ = false;
    Action::stop();
}

void ActionTimeline::step(float dt) {
    if (!playing_ || !target_) return;
    frame_ += static_cast<double>(dt) * data_->fps;
    if (frame_ < end_ - kTolerance) {
        apply();
        return;
    }
    if (loop_) {
        double length = end_ - start_;
        // The remainder keeps the overshoot of a long dt: for a range of 10 to 40, frame 75
        // becomes 10 + 65 mod 30 = 15. An empty range has no remainder and stays on start_.
        frame_ = length > 0 ? start_ + std::fmod(frame_ - start_, length) : start_;
        apply();
        return;
    }
    frame_ = end_;
    // Cleared before the callback runs, so that a callback calling gotoFrameAndPlay is not undone
    // afterwards.
    playing_ = false;
    apply();
    // The callback may remove the node this timeline runs on and with it this timeline.
    Ptr<Action> keep(this);
    // Running a copy lets the callback replace lastFrame_ without destroying the function being
    // executed.
    std::function<void()> done = lastFrame_;
    if (done) done();
}

void ActionTimeline::apply() {
    if (!data_ || !target_) return;
    using P = TimelineTrack::Property;
    for (size_t i = 0; i < bound_.size() && i < data_->tracks.size(); ++i) {
        Node* node = bound_[i].get();
        if (!node) continue;
        const TimelineTrack& track = data_->tracks[i];
        TimelineKey v = sample(track.keys, frame_);
        switch (track.property) {
            case P::Position:
                node->setPosition(v.x, v.y);
                break;
            case P::Scale:
                node->setScale(v.x, v.y);
                break;
            case P::Rotation:
                node->setRotation(v.x);
                break;
            case P::Opacity:
                // Clamped before the cast, since 300 would otherwise wrap to 44 in eight bits.
                node->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v.x, 0.0f, 255.0f))));
                break;
            case P::Visible:
                node->setVisible(v.on);
                break;
        }
    }
}

Ptr<Action> ActionTimeline::clone() const {
    return create(data_);
}

}  // namespace stage::ui
