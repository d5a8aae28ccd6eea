/*
 * Tracks a touch's start, current and previous points, where each move shifts current into
 * previous, and creates the two listener kinds.
 */
#include "stage/Events.h"

namespace stage {

void Touch::setLocation(Vec2 p) {
    previous_ = location_;
    location_ = p;
}

void Touch::setStart(Vec2 p) {
    start_ = previous_ = location_ = p;
}

Ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return makeRef<EventListenerTouchOneByOne>();
}

Ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return makeRef<EventListenerKeyboard>();
}

}  // namespace stage
