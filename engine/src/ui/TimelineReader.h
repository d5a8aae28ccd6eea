#pragma once
// The timeline part of a layout document and the data a timeline plays.

#include <memory>
#include <string>
#include <vector>

#include "LayoutDocument.h"

namespace stage::ui {

struct TimelineKey {
    double frame = 0;
    float x = 0, y = 0;  // position / scale pair; x alone for rotation and opacity
    bool on = true;      // visible
};

struct TimelineTrack {
    enum class Property { Position, Scale, Rotation, Opacity, Visible };
    std::string node;  // name path from the root; "" is the root
    Property property = Property::Position;
    std::vector<TimelineKey> keys;  // ascending frames, at least one
};

struct TimelineData {
    double fps = 60;
    int duration = 0;
    std::vector<TimelineTrack> tracks;
};

namespace detail {

// Reads doc["timeline"]; throws LayoutError when it is absent or bad.
std::shared_ptr<const TimelineData> readTimeline(const Json& doc);

}  // namespace detail
}  // namespace stage::ui
