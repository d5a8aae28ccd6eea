#pragma once
// One run of the game under the driver: the engine on the headless backend, the application, the
// payment stand-in's settings, and the script's commands carried out on them.

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "App.h"
#include "Options.h"
#include "Script.h"

namespace stage {
class Director;
namespace headless {
class HeadlessBackend;
}
namespace sdl {
class Offscreen;
}
}  // namespace stage

namespace driver {

class PaymentLink;

class Session {
  public:
    explicit Session(Options options);
    // Tears the application down if it still runs.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Launches the game as a phone does; false when it cannot start.
    bool launch();
    // Ends the application as a phone does: the game's teardown, then the engine.
    void teardown();
    // Carries out one command of script line `line`; the reason when it cannot be carried out.
    std::optional<std::string> run(const Command& cmd, long long line);

  private:
    void frame();
    void tap(double x, double y);
    void notePendingAnswers();
    void settleDueAnswers();
    void applyPaymentSettings();
    void installClock();
    std::optional<std::string> snapshot(const std::string& file);
    [[noreturn]] void crashRestart(long long nextLine);

    Options options_;
    std::unique_ptr<PaymentLink> payment_;
    stage::headless::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<stage::Director> director_;
    std::unique_ptr<App> app_;
    std::unique_ptr<stage::sdl::Offscreen> canvas_;
    double scriptTime_ = 0;          // seconds of frames run by this session
    long writeChanges_ = 0;          // file changes counted by the directors so far (the write hook)
    std::deque<double> answersDue_;  // script time at which each held payment answer is due
};

}  // namespace driver
