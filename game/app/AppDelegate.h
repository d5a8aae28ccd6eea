#pragma once
// The application object: the host (desktop program, driver, phone activity) creates it after the
// engine and calls these at the matching moments.

class AppDelegate {
  public:
    AppDelegate();
    // Destroys the player profile (teardown).
    ~AppDelegate();
    // Runs the launch sequence and the first scene; false when it cannot start.
    bool applicationDidFinishLaunching();
    // Stores the board's best score, then stops the frame loop.
    void applicationDidEnterBackground();
    // Starts the frame loop again.
    void applicationWillEnterForeground();
};
