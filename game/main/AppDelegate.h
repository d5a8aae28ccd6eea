#pragma once
// The application object: the host (desktop program, driver, phone activity) creates it after the
// engine and calls these at the matching moments.

#include <string>

#include "stage/Types.h"

class AppDelegate {
  public:
    AppDelegate();
    // Destroys the player profile (teardown).
    ~AppDelegate();
    // Sets the frame size of the window the launch opens where the platform has no view of its own
    // (a desktop build); the default is a phone's shape at half the design size, 320 × 568.
    void setWindowSize(stage::Size size) { windowSize_ = size; }
    // Sets the system's language, a language ("zh-CN", "en") or a locale ("zh_CN.UTF-8"), which the
    // game speaks until the player picks one in the game; the default is English.
    void setSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }
    // Runs the launch sequence and the first scene; false when it cannot start.
    bool applicationDidFinishLaunching();
    // Stores the board's best score, then stops the frame loop.
    void applicationDidEnterBackground();
    // Starts the frame loop again.
    void applicationWillEnterForeground();
    // Keeps what the board's power button keeps, for an end the game did not ask for: the window's
    // close or an end signal on the desktop.
    void applicationWillTerminate();

  private:
    stage::Size windowSize_{320, 568};
    std::string systemLanguage_;
};
