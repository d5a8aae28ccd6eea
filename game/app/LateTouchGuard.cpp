/*
 * Judges each touch once, when it begins, and applies that verdict to its later phases. shown
 * restarts the quiet time; before its first call nothing is ignored.
 */
#include "app/LateTouchGuard.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"

namespace {

double now() {
    return stage::Director::getInstance()->getTotalTime();
}

}  // namespace

void LateTouchGuard::shown(double quietSeconds) {
    armed_ = true;
    shownAt_ = now();
    quiet_ = quietSeconds;
    // A touch under way began before: its later phases are ignored too.
    touchAccepted_ = false;
}

void LateTouchGuard::watch(stage::Node* owner, double quietSeconds) {
    shown(quietSeconds);
    // The handler holds a bare this, so the guard must live as long as owner observes. Each
    // closing dialog sets kQuietSeconds, whatever quietSeconds was.
    stage::NotificationCenter::getInstance()->addObserver(owner, kDialogClosed,
                                                          [this](stage::Ref*) { shown(kQuietSeconds); });
}

bool LateTouchGuard::ignores(stage::ui::TouchEventType type) {
    if (!armed_) return false;
    if (type == stage::ui::TouchEventType::BEGAN) {
        // Shown at 10.0 with 0.4 quiet, a touch begun at 10.3 stays ignored even if released at
        // 10.6.
        touchAccepted_ = now() - shownAt_ >= quiet_;
        if (!touchAccepted_) stage::debug("touch ignored: the button has only just become touchable");
    }
    return !touchAccepted_;
}
