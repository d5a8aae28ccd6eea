#pragma once
// The application the driver launches: the game's AppDelegate, or an empty scene while the game has
// none in the build.

#include <memory>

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
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace driver
