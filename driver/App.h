#pragma once
// The application the driver launches: the game's AppDelegate, as a phone's activity holds it.

#include <memory>
#include <string>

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

    // Runs the launch sequence in the system language given; false when the game cannot start.
    bool launch(const std::string& systemLanguage);
    void enterBackground();
    void enterForeground();

  private:
    std::unique_ptr<AppDelegate> app_;
};

}  // namespace driver
