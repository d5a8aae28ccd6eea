/*
 * Passes the driver's settings to the payment library and collects the library's log lines. The
 * sink set in the constructor puts each line into a buffer under a mutex; flushLog later moves the
 * lines to the engine log on the caller's thread. Pay modes and exit answers arrive as text and
 * are applied only if the library can parse them.
 */
#include "PaymentLink.h"

#include <unistd.h>

#include <cstdlib>

#include "stage/Log.h"

#include "sfunityoffline/control.h"

namespace driver {

namespace pay = sfunityoffline;

PaymentLink::PaymentLink() {
    // The sink holds a weak pointer, so a call that comes after this object is gone finds no
    // buffer and drops the line.
    std::weak_ptr<Lines> weak = lines_;
    // With the log echoed, the library's lines go out the moment they are written too: a process
    // killed before its next dump still shows what the library charged.
    const bool echo = std::getenv("TILEPOP_DRIVER_ECHO") != nullptr;
    pay::setLogSink([weak, echo](const std::string& line) {
        if (echo) {
            const std::string out = "payment (at once): " + line + "\n";
            [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, out.data(), out.size());
        }
        if (auto lines = weak.lock()) {
            std::lock_guard lock(lines->mutex);
            lines->lines.push_back(line);
        }
    });
}

PaymentLink::~PaymentLink() {
    pay::shutdown();
    pay::setLogSink({});
}

void PaymentLink::startFresh() {
    pay::reset();
}
void PaymentLink::dropPendingAnswers() {
    pay::shutdown();
}
void PaymentLink::setPayMode(const std::string& mode) {
    if (auto m = pay::parsePayMode(mode)) pay::setPayMode(*m);
}
void PaymentLink::setPayDelay(double seconds) {
    pay::setPayDelay(seconds);
}
double PaymentLink::payDelay() const {
    return pay::payDelay();
}
void PaymentLink::setExitAnswer(const std::string& answer) {
    if (auto m = pay::parseExitMode(answer)) pay::setExitMode(*m);
}
void PaymentLink::setMusicEnabled(bool on) {
    pay::setMusicEnabled(on);
}
void PaymentLink::setUserId(int id) {
    pay::setUserIdOverride(id);
}
void PaymentLink::setDataDirectory(const std::string& dir) {
    pay::setDataDirectory(dir);
}
int PaymentLink::pendingAnswers() const {
    return pay::pendingAnswers();
}
void PaymentLink::holdAnswers() {
    pay::holdAnswers(true);
}
void PaymentLink::releaseAnswers(int n) {
    pay::releaseAnswers(n);
}

void PaymentLink::flushLog() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(lines_->mutex);
        // Swapping keeps the lock short: the sink can add new lines while these are being written.
        lines.swap(lines_->lines);
    }
    for (const auto& line : lines) stage::Log::write("payment: " + line);
}

}  // namespace driver
