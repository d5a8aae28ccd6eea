#pragma once
// A button that pays or spends gems ignores every touch that began before it became touchable and
// for a short while after, so that a finger still on the screen (a double tap on the button that
// opened its dialog, a tap on the board as a dialog opens over it, a second tap meant for a dialog
// that just closed above it) never buys anything. It becomes touchable when its dialog opens, when the
// free button it replaces turns into it, and when any dialog above it closes.

#include "stage/Node.h"
#include "stage/ui/Widget.h"

class LateTouchGuard {
  public:
    // Seconds after the button became touchable during which a touch that begins is ignored.
    static constexpr double kQuietSeconds = 0.4;
    // The same for a dialog that opens by itself, not at the player's press (a level ended, the
    // treasure clock ran out): the player's fingers are still on the board.
    static constexpr double kQuietOnItsOwnSeconds = 1.0;
    // Posted by every dialog that leaves the stage: what lay beneath it becomes touchable.
    static constexpr const char* kDialogClosed = "DialogClosed";

    // Notes that the guarded button is touchable from now on, quiet for the given seconds.
    void shown(double quietSeconds = kQuietSeconds);
    // Notes that the guarded button is touchable from now on, and again whenever a dialog closes while
    // owner is on the stage (owner's observers go when it leaves, as a dialog's do).
    void watch(stage::Node* owner, double quietSeconds = kQuietSeconds);
    // Takes a phase of a touch on the guarded button; true when the phase is to be ignored (the touch
    // began too early).
    bool ignores(stage::ui::TouchEventType type);

  private:
    double shownAt_ = -1;
    double quiet_ = kQuietSeconds;
    bool armed_ = false;
    bool touchAccepted_ = false;
};
