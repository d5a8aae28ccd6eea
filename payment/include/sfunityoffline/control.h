#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sfunityoffline/export.h"

// How the host program (desktop, headless driver, tests) steers the payment library. The settings start
// from the environment: TILEPOP_PAY, TILEPOP_PAY_DELAY, TILEPOP_EXIT, TILEPOP_MUSIC (see README.md).
// Every function is safe to call from any thread.
namespace sfunityoffline {

// Result codes as the receivers report them.
inline constexpr int kResultSuccess = 0;
inline constexpr int kResultFailed = 1;
inline constexpr int kResultCancelled = 2;

// Answers of the exit question returned by a prompt.
inline constexpr int kExitNo = 0;
inline constexpr int kExitYes = 1;

// How purchases are answered; Ask puts the question to the player through the prompt; Duplicate answers
// success twice for one request, as misfiring store libraries do; AfterRestart charges and answers
// nothing in this process, so that only the next launch's look at the unfinished purchases finds it.
enum class PayMode { Success, Fail, Cancel, Ask, Duplicate, AfterRestart };

// How the exit confirmation is answered; Ask puts the question to the player through the prompt.
enum class ExitMode { Yes, No, Ask };

// A question for the player, handed to the prompt on the library's worker thread.
struct PromptRequest {
    enum class Kind { Purchase, Exit };
    Kind kind = Kind::Purchase;
    int productCode = -1;        // Purchase only
    std::string productNameKey;  // Purchase only: text key of the product's name
    int priceFen = 0;            // Purchase only
    std::string priceText;       // Purchase only, e.g. "¥6.00"
    std::string message;         // the question, ready to show (a host may name the product better)
};

// Returns kResultSuccess / kResultFailed / kResultCancelled for a purchase, kExitYes / kExitNo for the
// exit question. It may block until the player answers; later answers wait for it.
using Prompt = std::function<int(const PromptRequest&)>;

// Receives one log line, without a trailing newline.
using LogSink = std::function<void(const std::string&)>;

// Reads "success", "fail", "cancel", "ask", "duplicate" or "after-restart".
SFUNITYOFFLINE_API std::optional<PayMode> parsePayMode(std::string_view text);
// Reads "yes", "no" or "ask".
SFUNITYOFFLINE_API std::optional<ExitMode> parseExitMode(std::string_view text);

// Sets how the following purchases are answered (a request keeps the mode it was made under).
SFUNITYOFFLINE_API void setPayMode(PayMode mode);
// Returns how purchases are answered now.
SFUNITYOFFLINE_API PayMode payMode();

// Sets the seconds between a call and its answer for the following calls (0 to 60; out of range is
// clamped, with a log line).
SFUNITYOFFLINE_API void setPayDelay(double seconds);
// Returns the seconds between a call and its answer.
SFUNITYOFFLINE_API double payDelay();

// Sets how the following exit confirmations are answered.
SFUNITYOFFLINE_API void setExitMode(ExitMode mode);
// Returns how exit confirmations are answered now.
SFUNITYOFFLINE_API ExitMode exitMode();

// Sets the music flag that isMusicEnabled reports.
SFUNITYOFFLINE_API void setMusicEnabled(bool enabled);

// Sets the user id that getUserId reports, ahead of the stored one; nullopt goes back to the stored one.
SFUNITYOFFLINE_API void setUserIdOverride(std::optional<int> id);

// Sets the writable directory that holds the library's id file; an empty path picks the default
// ($XDG_DATA_HOME/tilepop, else ~/.local/share/tilepop).
SFUNITYOFFLINE_API void setDataDirectory(const std::string& directory);
// Returns the directory that holds the id file (empty when there is no home to default to).
SFUNITYOFFLINE_API std::string dataDirectory();

// Installs the prompt that answers Ask; an empty function removes it. Without a prompt, Ask answers
// purchases with cancelled and the exit question with no, each with a log line.
SFUNITYOFFLINE_API void setPrompt(Prompt prompt);

// Installs the sink for the library's log lines; an empty function goes back to stderr. The sink is
// called from any thread, one line at a time, and must not call back into the library.
SFUNITYOFFLINE_API void setLogSink(LogSink sink);

// Turns the request trail on or off: the line for each purchase or exit question asked and for each
// answer given. Warnings (a bad product code, no receiver, a prompt's odd answer) go out either way.
// On by default; a release game turns it off to keep the console quiet. reset() keeps the choice.
SFUNITYOFFLINE_API void setTraces(bool on);

// Waits until every answer asked for so far has been delivered. Called from inside a receiver or the
// prompt it returns at once, with a log line, since it would wait for itself.
SFUNITYOFFLINE_API void waitIdle();
// Hands the timing of answers to the host (the headless driver counts delays in its own frames, not
// in real time): while held, each answer waits, however long its delay, until releaseAnswers lets it
// go, and waitIdle would wait for ever. false goes back to delays in real time. reset() ends a hold.
SFUNITYOFFLINE_API void holdAnswers(bool held);
// Lets the next n held answers go, in order, and waits until they have been delivered (or none is
// left). Called from inside a receiver or the prompt it returns at once, with a log line.
SFUNITYOFFLINE_API void releaseAnswers(int n);
// Returns how many answers are still to be delivered, the one being delivered included.
SFUNITYOFFLINE_API int pendingAnswers();

// A purchase in the library's ledger: charged and not acknowledged yet, or settled (the history).
struct OrderRecord {
    std::string reference;
    int productCode = -1;
    bool finished = false;
};
// Returns the unfinished purchases, oldest first, then the history of settled ones, oldest first.
SFUNITYOFFLINE_API std::vector<OrderRecord> orderRecords();

// Stops the worker: answers not yet delivered are dropped (one log line each), an answer being
// delivered right now finishes first. Later calls start a fresh worker. Also done at library unload.
// Called from inside a receiver or the prompt it is refused with a log line.
SFUNITYOFFLINE_API void shutdown();

// Shuts down, then starts over as a fresh process would: every setting back to its start-up value (read
// from the environment again), no receivers, no prompt, the user id forgotten. The log sink and the
// traces' choice stay, so that a host (or a test) also sees what the fresh start logs.
SFUNITYOFFLINE_API void reset();

}  // namespace sfunityoffline
