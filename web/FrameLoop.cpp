#include "FrameLoop.h"

#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <utility>

namespace web {

namespace {
constexpr double kTickMs = 50;
constexpr int kStillFrames = 2;
// A pulse nobody touches, drawn 15 times a second, still reads as a smooth breath, at half the cost
// of 30: each drawn frame is a whole-canvas redraw for the browser.
constexpr double kPacedMs = 1000.0 / 15;
constexpr double kUntouchedMs = 2000;  // no input for this long: an animation is drawn at the pace
}  // namespace

FrameLoop::FrameLoop(Step step) : step_(std::move(step)) {}

FrameLoop::~FrameLoop() {
    cancel();
}

void FrameLoop::start() {
    running_ = true;
    still_ = 0;
    if (!frame_) {
        cancel();
        frame_ = emscripten_request_animation_frame(&FrameLoop::onAnimationFrame, this);
    }
}

void FrameLoop::stop() {
    running_ = false;
    cancel();
}

void FrameLoop::wake() {
    lastInput_ = emscripten_get_now();
    if (running_ && tick_) start();
}

void FrameLoop::cancel() {
    if (frame_) emscripten_cancel_animation_frame(frame_);
    if (tick_) emscripten_clear_timeout(tick_);
    frame_ = 0;
    tick_ = 0;
}

int FrameLoop::onAnimationFrame(double, void* self) {
    auto& loop = *static_cast<FrameLoop*>(self);
    loop.frame_ = 0;
    loop.run();
    return false;
}

void FrameLoop::onTick(void* self) {
    auto& loop = *static_cast<FrameLoop*>(self);
    loop.tick_ = 0;
    loop.run();
}

void FrameLoop::run() {
    if (!running_) return;
    // The step may stop the loop (the game ended) or start it again (a wake during the frame).
    const bool drew = step_();
    if (!running_ || frame_ || tick_) return;
    still_ = drew ? 0 : still_ + 1;
    paced_ = drew && emscripten_get_now() - lastInput_ > kUntouchedMs;
    if (paced_)
        tick_ = emscripten_set_timeout(&FrameLoop::onTick, kPacedMs, this);
    else if (still_ < kStillFrames)
        frame_ = emscripten_request_animation_frame(&FrameLoop::onAnimationFrame, this);
    else
        tick_ = emscripten_set_timeout(&FrameLoop::onTick, kTickMs, this);
}

}  // namespace web
