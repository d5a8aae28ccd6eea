#pragma once
// The application the driver launches: the game's AppDelegate, as a phone's activity holds it.

#include <memory>

class AppDelegate;

namespace driver {

class App {
  public:
    // Creates the application object (after the director exists).
    App();
    // Destroys it: the game's teardown.
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Puts the game's process-wide state back to what a fresh process starts with, so that a
    // relaunch in the same process starts like a new one.
    static void resetProcessState();

    // Runs the launch sequence; false when the game cannot start.
    bool launch();
    void enterBackground();
    void enterForeground();

  private:
    std::unique_ptr<AppDelegate> app_;
};

}  // namespace driver
