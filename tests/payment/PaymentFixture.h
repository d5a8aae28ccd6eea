#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sfunityoffline/SFGameNativeInterface.h"
#include "sfunityoffline/control.h"
#include "support/ScratchDir.h"

namespace payment_test {

using Clock = std::chrono::steady_clock;

// One callback the library made.
struct Answer {
    std::string kind;  // "success", "failed", "cancelled", "exit yes", "exit no"
    std::string message;
    std::thread::id thread;
    Clock::time_point at;
};

// A receiver for both kinds of answer that writes down every call.
class Recorder : public SFNativeIPayResulBack, public SFNativeGameExitCallBack {
  public:
    void onCanceled(const char* message) override { record("cancelled", message); }
    void onFailed(const char* message) override { record("failed", message); }
    void onSuccess(const char* message) override { record("success", message); }
    void onGameExit(bool confirmed) override { record(confirmed ? "exit yes" : "exit no", ""); }

    std::vector<Answer> answers() {
        std::lock_guard lock(mutex_);
        return answers_;
    }

    std::vector<std::string> kinds() {
        std::vector<std::string> out;
        for (const Answer& answer : answers()) out.push_back(answer.kind);
        return out;
    }

  private:
    void record(const char* kind, const char* message) {
        std::lock_guard lock(mutex_);
        answers_.push_back({kind, message, std::this_thread::get_id(), Clock::now()});
    }

    std::mutex mutex_;
    std::vector<Answer> answers_;
};

// Starts every test from a fresh library with no delay, its log captured, and the environment cleared.
// A receiver that runs then on every success and ignores the other answers: for answers that act
// back on the library from inside their callback.
struct OnSuccess : SFNativeIPayResulBack {
    explicit OnSuccess(std::function<void()> f) : then(std::move(f)) {}
    void onCanceled(const char*) override {}
    void onFailed(const char*) override {}
    void onSuccess(const char*) override { then(); }
    std::function<void()> then;
};

class PaymentTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"TILEPOP_PAY", "TILEPOP_PAY_DELAY", "TILEPOP_EXIT", "TILEPOP_MUSIC"}) {
            ::unsetenv(name);
        }
        sfunityoffline::setLogSink([this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        });
        sfunityoffline::reset();
        // The ledger of charged purchases lives in the data directory: a scratch one, never the home's.
        sfunityoffline::setDataDirectory(scratchDirectory().string());
        sfunityoffline::setPayDelay(0);
        SFGameNativeInterface::setSFIPayResulBack(&recorder_);
        SFGameNativeInterface::setSFGameExitCallBack(&recorder_);
    }

    void TearDown() override {
        sfunityoffline::reset();
        sfunityoffline::setTraces(true);
        sfunityoffline::setLogSink({});
    }

    // Tells whether some log line contains text.
    bool logged(const std::string& text) {
        std::lock_guard lock(logMutex_);
        return std::any_of(log_.begin(), log_.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Forgets the log lines seen so far.
    void clearLog() {
        std::lock_guard lock(logMutex_);
        log_.clear();
    }

    // Returns a fresh empty directory for this test, removed afterwards.
    std::filesystem::path scratchDirectory() const { return scratch_.path(); }

    Recorder recorder_;

  private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
    stage::testing::ScratchDir scratch_;
};

}  // namespace payment_test
