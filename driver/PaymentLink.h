#pragma once
// The driver's hold on the payment stand-in: its answers, its delay and its log, brought into the
// engine's log on the main thread between frames.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace driver {

class PaymentLink {
  public:
    // Sends the library's log lines to the engine log (through flushLog).
    PaymentLink();
    ~PaymentLink();
    PaymentLink(const PaymentLink&) = delete;
    PaymentLink& operator=(const PaymentLink&) = delete;

    // Starts the library over as a fresh process would (a new launch).
    void startFresh();
    // Drops the answers not delivered yet (the application ends).
    void dropPendingAnswers();
    // Sets how purchases are answered: "success", "fail", "cancel" or "duplicate" (success twice).
    void setPayMode(const std::string& mode);
    void setPayDelay(double seconds);
    double payDelay() const;
    // Sets the exit confirmation's answer: "yes" or "no".
    void setExitAnswer(const std::string& answer);
    void setMusicEnabled(bool on);
    void setUserId(int id);
    void setDataDirectory(const std::string& dir);
    int pendingAnswers() const;
    // Holds every answer until releaseAnswers lets it go (the driver plays delays in script time).
    void holdAnswers();
    // Lets the next n held answers go and waits until they have been delivered.
    void releaseAnswers(int n);
    // Writes the library's log lines gathered so far into the engine log.
    void flushLog();

  private:
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
};

}  // namespace driver
