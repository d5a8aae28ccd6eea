/*
 * Turns the "timeline" object of a layout document into read-only data that several players can
 * share. readTimeline walks the tracks and settles each one's property first, since that decides
 * how readKey interprets a key's value; it then sorts the keys and works out the default duration.
 * The first bad entry throws LayoutError, so a caller gets a complete timeline or none. The where
 * text passed down names the spot, such as "track 2 key 0".
 */
#include "TimelineReader.h"

#include <algorithm>

namespace stage::ui::detail {

namespace {

TimelineTrack::Property propertyNamed(const std::string& name, const std::string& where) {
    using P = TimelineTrack::Property;
    if (name == "position") return P::Position;
    if (name == "scale") return P::Scale;
    if (name == "rotation") return P::Rotation;
    if (name == "opacity") return P::Opacity;
    if (name == "visible") return P::Visible;
    throw LayoutError(where + ": unknown property \"" + name + "\"");
}

TimelineKey readKey(const Json& desc, TimelineTrack::Property property, const std::string& where) {
    using P = TimelineTrack::Property;
    if (!desc.is_object()) throw LayoutError(where + " must be an object");
    TimelineKey key;
    if (!desc.contains("frame")) throw LayoutError(where + " has no \"frame\"");
    int frame = integer(desc, "frame", 0, where);
    if (frame < 0) throw LayoutError(where + " \"frame\" must not be negative");
    key.frame = frame;
    if (!desc.contains("value")) throw LayoutError(where + " has no \"value\"");
    const Json& value = desc["value"];
    std::string what = where + " \"value\"";
    // One key type serves all properties: pairs fill x and y, single numbers fill x, and
    // visibility fills on. Fields a property does not use keep their defaults.
    switch (property) {
        case P::Position:
        case P::Scale: {
            Vec2 v = asPair(value, what);
            key.x = v.x;
            key.y = v.y;
            break;
        }
        case P::Rotation:
            key.x = asNumber(value, what);
            break;
        case P::Opacity: {
            key.x = asNumber(value, what);
            if (key.x < 0 || key.x > 255) throw LayoutError(what + " must be 0..255");
            break;
        }
        case P::Visible:
            if (!value.is_boolean()) throw LayoutError(what + " must be true or false");
            key.on = value.get<bool>();
            break;
    }
    return key;
}

}  // namespace

std::shared_ptr<const TimelineData> readTimeline(const Json& doc) {
    auto it = doc.find("timeline");
    if (it == doc.end()) throw LayoutError("no \"timeline\"");
    const Json& desc = *it;
    if (!desc.is_object()) throw LayoutError("\"timeline\" must be an object");
    auto data = std::make_shared<TimelineData>();
    data->fps = number(desc, "fps", 60, "the timeline");
    if (data->fps <= 0) throw LayoutError("the timeline \"fps\" must be above 0");
    int lastFrame = 0;
    if (auto tracks = desc.find("tracks"); tracks != desc.end()) {
        if (!tracks->is_array()) throw LayoutError("the timeline \"tracks\" must be an array");
        for (size_t i = 0; i < tracks->size(); ++i) {
            const Json& t = (*tracks)[i];
            std::string where = "track " + std::to_string(i);
            if (!t.is_object()) throw LayoutError(where + " must be an object");
            TimelineTrack track;
            if (!t.contains("node")) throw LayoutError(where + " has no \"node\"");
            track.node = string(t, "node", "", where);
            if (!t.contains("property")) throw LayoutError(where + " has no \"property\"");
            track.property = propertyNamed(string(t, "property", "", where), where);
            auto keys = t.find("keys");
            // At least one key is required because the back() call below would be undefined on an
            // empty list.
            if (keys == t.end() || !keys->is_array() || keys->empty())
                throw LayoutError(where + " \"keys\" must be an array of at least one key");
            for (size_t k = 0; k < keys->size(); ++k)
                track.keys.push_back(
                    readKey((*keys)[k], track.property, where + " key " + std::to_string(k)));
            // The document may list keys in any order, but a track promises ascending frames. The
            // stable sort keeps keys that share a frame in document order: frames 10, 0, 10 become
            // 0 and then the two tens as written.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
            // After the sort the last key has the track's highest frame. Tracks ending at 30 and
            // 45 leave 45 here; without tracks it stays 0.
            lastFrame = std::max(lastFrame, static_cast<int>(track.keys.back().frame));
            data->tracks.push_back(std::move(track));
        }
    }
    // A duration given in the document wins, even when it is shorter than the last key's frame.
    data->duration = integer(desc, "duration", lastFrame, "the timeline");
    if (data->duration < 0) throw LayoutError("the timeline \"duration\" must not be negative");
    return data;
}

}  // namespace stage::ui::detail
