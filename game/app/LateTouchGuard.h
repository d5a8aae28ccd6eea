#pragma once
// A paid button that takes the place of a free one ignores every touch that began before it showed and
// for a short while after, so that a quick double tap on the free button does not also pay.

#include "stage/ui/Widget.h"

class LateTouchGuard {
  public:
    // Seconds after showing during which a touch that begins is ignored.
    static constexpr double kQuietSeconds = 0.4;

    // Notes that the guarded button shows from now on.
    void shown();
    // Takes a phase of a touch on the guarded button; true when the phase is to be ignored (the touch
    // began too early).
    bool ignores(stage::ui::TouchEventType type);

  private:
    double shownAt_ = -1;
    bool armed_ = false;
    bool touchAccepted_ = false;
};
