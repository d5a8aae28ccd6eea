#pragma once
// The page's frame loop. While the picture changes, one frame runs per animation frame of the
// browser; after two frames that drew nothing the page asks for no animation frame and only ticks the
// game's timers every 50 ms (its steps run every 0.05 s), until a frame draws again or an input event
// wakes the loop at once. A picture that keeps changing while the player does nothing (a pulsing
// button on a menu) is drawn 15 times a second, by the clock; the next input brings back every
// animation frame.

#include <functional>

namespace web {

class FrameLoop {
  public:
    // Runs one frame; returns true when it drew.
    using Step = std::function<bool()>;

    explicit FrameLoop(Step step);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Starts (or restarts) the loop on the next animation frame.
    void start();
    // Stops the loop; nothing runs until start().
    void stop();
    // Brings the next frame forward to the next animation frame (input arrived).
    void wake();
    // Tells whether the loop is drawing at the slower pace of a picture nobody touches.
    bool paced() const { return paced_; }
    // Tells whether the loop is waiting on its timer, not on animation frames.
    bool idle() const { return tick_ != 0; }

  private:
    static int onAnimationFrame(double time, void* self);
    static void onTick(void* self);
    void run();
    void cancel();

    Step step_;
    bool running_ = false;
    long frame_ = 0;  // the animation frame asked for
    long tick_ = 0;   // the timer waited on
    int still_ = 0;   // frames in a row that drew nothing
    bool paced_ = false;
    double lastInput_ = 0;  // ms, when wake() was last called
};

}  // namespace web
