#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "delayed_queue.h"
#include "ledger.h"
#include "log.h"
#include "settings.h"
#include "sfunityoffline/SFGameNativeInterface.h"
#include "sfunityoffline/control.h"

namespace sfunityoffline::detail {

// The whole state of the payment library: settings, receivers, the answer worker and the user id.
class Library {
  public:
    // Returns the one library, made on first use and stopped at unload.
    static Library& instance();

    Library();
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    void setPayReceiver(SFNativeIPayResulBack* receiver);
    void setExitReceiver(SFNativeGameExitCallBack* receiver);
    void pay(const char* productCode);
    void confirmExit();
    std::vector<LedgerEntry> unfinishedPurchases();
    void finishPurchase(const char* reference);
    std::vector<OrderRecord> orderRecords();
    bool musicEnabled();
    int userId();

    void setPayMode(PayMode mode);
    void setPayDelay(double seconds);
    void setExitMode(ExitMode mode);
    void setMusicEnabled(bool enabled);
    Settings settings();
    void setUserIdOverride(std::optional<int> id);
    void setDataDirectory(const std::filesystem::path& directory);
    std::filesystem::path dataDirectory();
    void setPrompt(Prompt prompt);
    void setLogSink(LogSink sink);
    void setTraces(bool on);
    void waitIdle();
    void holdAnswers(bool held);
    void releaseAnswers(int n);
    int pendingAnswers();
    void shutdown();
    void reset();

  private:
    struct PayRequest {
        std::string label;       // "pay 6:17", for the log
        int productCode;         // -1 when the text named no product
        std::string answerText;  // the order reference (or the product code) the answer carries
        bool hasReference;       // the caller gave an order reference (only those are journaled)
        PayMode mode;
        SFNativeIPayResulBack* receiver;
    };

    struct ExitRequest {
        ExitMode mode;
        SFNativeGameExitCallBack* receiver;
    };

    DelayedQueue::Clock::time_point dueTime();
    void answerPay(const PayRequest& request);
    void answerExit(const ExitRequest& request);
    // Puts a question to the prompt; nullopt when there is none.
    std::optional<int> ask(const PromptRequest& question);
    // Decides whether a purchase the player agreed to may be charged, and records the charge in the
    // ledger; false (with a log line) when it is refused or cannot be recorded.
    bool charge(const PayRequest& request);
    // Opens the ledger of the data directory on first use; mutex_ held.
    Ledger& ledger();

    Log log_;  // declared first: it outlives the worker
    std::mutex mutex_;
    Settings settings_;
    Prompt prompt_;
    SFNativeIPayResulBack* payReceiver_ = nullptr;
    SFNativeGameExitCallBack* exitReceiver_ = nullptr;
    std::optional<int> userIdOverride_;
    std::filesystem::path dataDirectory_;
    std::optional<int> storedUserId_;  // read from (or made for) dataDirectory_
    Ledger ledger_;                    // of dataDirectory_, read on first use
    DelayedQueue queue_;
};

}  // namespace sfunityoffline::detail
