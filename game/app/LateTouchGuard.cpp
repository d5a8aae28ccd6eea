#include "app/LateTouchGuard.h"

#include "stage/Director.h"
#include "stage/Log.h"

namespace {

double now() {
    return stage::Director::getInstance()->getTotalTime();
}

}  // namespace

void LateTouchGuard::shown() {
    armed_ = true;
    shownAt_ = now();
    touchAccepted_ = false;
}

bool LateTouchGuard::ignores(stage::ui::TouchEventType type) {
    if (!armed_) return false;
    if (type == stage::ui::TouchEventType::BEGAN) {
        touchAccepted_ = now() - shownAt_ >= kQuietSeconds;
        if (!touchAccepted_) stage::debug("touch ignored: the button has only just appeared");
    }
    return !touchAccepted_;
}
