#pragma once
// Turns SDL's events into the director's input and the application's lifecycle: the left mouse
// button is the single touch, Escape and the Android back key are key 6, minimising or the
// platform's background event sends the application to the background.

#include <functional>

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
    bool inBackground() const { return background_; }

  private:
    void handle(const void* event);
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
