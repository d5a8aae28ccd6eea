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

    // Runs the launch sequence; false when the game cannot start.
    bool launch();
    void enterBackground();
    void enterForeground();

  private:
    std::unique_ptr<AppDelegate> app_;
};

}  // namespace driver
