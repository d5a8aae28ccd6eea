#pragma once
// Turns SDL's events into the director's input and the application's lifecycle: the left mouse
// button is the single touch (mapped through the director's viewport; a press in a band beside the
// picture reaches nothing), Escape and the Android back key are key 6, minimising or the platform's
// background event sends the application to the background, and a resized window is the view's new
// frame.

#include <functional>
#include <optional>

#include "stage/Types.h"

namespace stage {
class Director;
}

namespace stage::sdl {

class SdlBackend;

struct Lifecycle {
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
};

class EventPump {
  public:
    EventPump(SdlBackend& backend, Director& director, Lifecycle lifecycle);

    // Handles every pending event, waiting up to timeoutMs for the first; false once the window
    // was closed.
    bool pump(int timeoutMs = 0);

  private:
    void handle(const void* event);
    void resized(int width, int height);
    std::optional<Vec2> toDesign(int x, int y) const;
    Vec2 follow(int x, int y) const;
    void enterBackground();
    void enterForeground();

    SdlBackend& backend_;
    Director& director_;
    Lifecycle lifecycle_;
    bool touching_ = false;
    bool background_ = false;
    bool quit_ = false;
};

}  // namespace stage::sdl
