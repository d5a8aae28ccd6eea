#include "library.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "sfunityoffline/products.h"
#include "user_id.h"

namespace sfunityoffline::detail {

namespace {

// Reads a product code as the game sends it: "0" to "11", nothing around it; -1 otherwise.
int parseProductCode(std::string_view text) {
    const std::size_t length = text.size();
    if (length == 0 || length > 2 || (length == 2 && text[0] == '0')) return -1;
    int code = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        code = code * 10 + (text[i] - '0');
    }
    return findProduct(code) != nullptr ? code : -1;
}

// An order reference is what the caller wants back in the answer: 1 to 32 letters, digits or '-'.
bool isOrderReference(std::string_view text) {
    if (text.empty() || text.size() > 32) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

// Splits "CODE" or "CODE:REFERENCE" into the product code (-1 when none) and the text to answer with:
// the reference, else the product code.
std::pair<int, std::string> parsePayText(const char* text) {
    if (text == nullptr) return {-1, "unknown product"};
    const std::string_view all(text);
    const std::size_t colon = all.find(':');
    const int code = parseProductCode(all.substr(0, colon));
    if (colon == std::string_view::npos) return {code, code < 0 ? "unknown product" : std::to_string(code)};
    const std::string_view reference = all.substr(colon + 1);
    if (!isOrderReference(reference)) return {-1, "unknown product"};
    // A failed answer for an unknown product still names its order, so that the order is settled.
    return {code, std::string(reference)};
}

const char* payModeName(PayMode mode) {
    switch (mode) {
        case PayMode::Success:
            return "success";
        case PayMode::Duplicate:
            return "success twice";
        case PayMode::Fail:
            return "failed";
        case PayMode::Cancel:
            return "cancelled";
        case PayMode::Ask:
            return "the player's answer";
        case PayMode::AfterRestart:
            return "success at the next launch";
    }
    return "?";
}

const char* resultName(int result) {
    switch (result) {
        case kResultSuccess:
            return "success";
        case kResultFailed:
            return "failed";
        default:
            return "cancelled";
    }
}

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

}  // namespace

Library& Library::instance() {
    static Library library;
    return library;
}

Library::Library() : settings_(settingsFromEnvironment(log_)), dataDirectory_(defaultDataDirectory()) {}

Library::~Library() {
    // The host's sink may be gone by now.
    log_.setSink({});
    queue_.stop();
}

void Library::setPayReceiver(SFNativeIPayResulBack* receiver) {
    std::lock_guard lock(mutex_);
    payReceiver_ = receiver;
}

void Library::setExitReceiver(SFNativeGameExitCallBack* receiver) {
    std::lock_guard lock(mutex_);
    exitReceiver_ = receiver;
}

DelayedQueue::Clock::time_point Library::dueTime() {
    return DelayedQueue::Clock::now() + std::chrono::duration_cast<DelayedQueue::Clock::duration>(
                                            std::chrono::duration<double>(settings_.delaySeconds));
}

void Library::pay(const char* productCode) {
    auto [code, answerText] = parsePayText(productCode);
    const bool hasReference = productCode != nullptr && std::strchr(productCode, ':') != nullptr;
    PayRequest request{code >= 0 ? "pay " + printable(productCode) : "pay",
                       code,
                       std::move(answerText),
                       hasReference,
                       PayMode::Fail,
                       nullptr};
    DelayedQueue::Clock::time_point due;
    double delay = 0;
    {
        std::lock_guard lock(mutex_);
        request.mode = settings_.payMode;
        request.receiver = payReceiver_;
        due = dueTime();
        delay = settings_.delaySeconds;
    }
    if (request.receiver == nullptr) {
        log_.write(request.label + ": no result receiver is set, so nobody can be answered");
        return;
    }
    if (code < 0) {
        const std::string text = productCode == nullptr ? "(null)" : "\"" + printable(productCode) + "\"";
        log_.write("pay: " + text + " is not a product code (0 to 11, optionally \":\" and an order " +
                   "reference); answering failed in " + secondsText(delay));
    } else {
        const Product& product = *findProduct(code);
        log_.trace(request.label + " (" + product.nameKey + ", " + formatPrice(product.priceFen) +
                   "): answering " + payModeName(request.mode) + " in " + secondsText(delay));
    }
    queue_.post({due, [this, request] { answerPay(request); },
                 [this, request] { log_.write(request.label + ": dropped unanswered at shutdown"); }});
}

void Library::answerPay(const PayRequest& request) {
    int result = kResultFailed;
    if (request.productCode >= 0) {
        switch (request.mode) {
            case PayMode::Success:
            case PayMode::Duplicate:
                result = kResultSuccess;
                break;
            case PayMode::AfterRestart:
                // Charged now; this process hears nothing, the next launch finds it unfinished.
                if (charge(request))
                    log_.write(request.label + ": charged; the answer comes at the next launch");
                else
                    request.receiver->onFailed(request.answerText.c_str());
                return;
            case PayMode::Fail:
                result = kResultFailed;
                break;
            case PayMode::Cancel:
                result = kResultCancelled;
                break;
            case PayMode::Ask: {
                const Product& product = *findProduct(request.productCode);
                PromptRequest question;
                question.kind = PromptRequest::Kind::Purchase;
                question.productCode = product.code;
                question.productNameKey = product.nameKey;
                question.priceFen = product.priceFen;
                question.priceText = formatPrice(product.priceFen);
                // A host with the game's texts may name the product in the player's language.
                question.message =
                    "Buy " + describeProduct(product.code) + " for " + question.priceText + "?";
                const std::optional<int> answer = ask(question);
                if (!answer) {
                    log_.write(request.label +
                               ": no prompt is installed to ask the player; answering cancelled");
                    result = kResultCancelled;
                } else if (*answer != kResultSuccess && *answer != kResultFailed &&
                           *answer != kResultCancelled) {
                    log_.write(request.label + ": the prompt answered " + std::to_string(*answer) +
                               ", which is no result code; answering cancelled");
                    result = kResultCancelled;
                } else {
                    result = *answer;
                }
                break;
            }
        }
    }
    if (result == kResultSuccess && !charge(request)) result = kResultFailed;
    log_.trace(request.label + ": " + resultName(result));
    const char* message = request.answerText.c_str();
    switch (result) {
        case kResultSuccess:
            request.receiver->onSuccess(message);
            // The misfire some store libraries are known for: the same order reported paid again.
            if (request.mode == PayMode::Duplicate) {
                log_.trace(request.label + ": success again (duplicate)");
                request.receiver->onSuccess(message);
            }
            break;
        case kResultFailed:
            request.receiver->onFailed(message);
            break;
        default:
            request.receiver->onCanceled(message);
            break;
    }
}

Ledger& Library::ledger() {
    if (!ledger_.isOpen()) ledger_.open(dataDirectory_, log_);
    return ledger_;
}

bool Library::charge(const PayRequest& request) {
    const Product& product = *findProduct(request.productCode);
    std::lock_guard lock(mutex_);
    Ledger& book = ledger();
    if (isOneTimeProduct(product.code) && book.owns(product.code)) {
        log_.write(request.label + ": " + product.nameKey +
                   " is sold once and this player owns it already; not charged, answering failed");
        return false;
    }
    if (!request.hasReference) return true;  // nothing to journal it by
    if (book.knows(request.answerText)) {
        log_.write(request.label + ": order reference " + request.answerText +
                   " was charged before; not charged again, answering failed");
        return false;
    }
    book.charge({request.answerText, product.code}, isOneTimeProduct(product.code), log_);
    return true;
}

std::vector<LedgerEntry> Library::unfinishedPurchases() {
    std::lock_guard lock(mutex_);
    return ledger().unfinished();
}

void Library::finishPurchase(const char* reference) {
    const std::string text = reference ? reference : "";
    std::lock_guard lock(mutex_);
    if (ledger().finish(text, log_))
        log_.trace("order " + printable(text) + " finished");
    else
        log_.write("finish: order \"" + printable(text) + "\" is not unfinished; nothing to do");
}

std::vector<OrderRecord> Library::orderRecords() {
    std::lock_guard lock(mutex_);
    std::vector<OrderRecord> out;
    for (const auto& e : ledger().unfinished()) out.push_back({e.reference, e.productCode, false});
    for (const auto& e : ledger().history()) out.push_back({e.reference, e.productCode, true});
    return out;
}

void Library::confirmExit() {
    ExitRequest request{};
    DelayedQueue::Clock::time_point due;
    {
        std::lock_guard lock(mutex_);
        request = {settings_.exitMode, exitReceiver_};
        due = dueTime();
    }
    if (request.receiver == nullptr) {
        log_.write("exit: no exit receiver is set, so nobody can be answered");
        return;
    }
    queue_.post({due, [this, request] { answerExit(request); },
                 [this] { log_.write("exit: dropped unanswered at shutdown"); }});
}

void Library::answerExit(const ExitRequest& request) {
    bool confirmed = request.mode == ExitMode::Yes;
    if (request.mode == ExitMode::Ask) {
        PromptRequest question;
        question.kind = PromptRequest::Kind::Exit;
        question.message = "Quit the game?";
        const std::optional<int> answer = ask(question);
        if (!answer) {
            log_.write("exit: no prompt is installed to ask the player; answering no");
        } else if (*answer != kExitYes && *answer != kExitNo) {
            log_.write("exit: the prompt answered " + std::to_string(*answer) +
                       ", which is neither yes nor no; answering no");
        } else {
            confirmed = *answer == kExitYes;
        }
    }
    log_.trace(confirmed ? "exit: yes" : "exit: no");
    request.receiver->onGameExit(confirmed);
}

std::optional<int> Library::ask(const PromptRequest& question) {
    Prompt prompt;
    {
        std::lock_guard lock(mutex_);
        prompt = prompt_;
    }
    if (!prompt) return std::nullopt;
    return prompt(question);
}

bool Library::musicEnabled() {
    std::lock_guard lock(mutex_);
    return settings_.musicEnabled;
}

Settings Library::settings() {
    std::lock_guard lock(mutex_);
    return settings_;
}

int Library::userId() {
    std::lock_guard lock(mutex_);
    if (userIdOverride_) return *userIdOverride_;
    if (!storedUserId_) {
        if (dataDirectory_.empty()) {
            storedUserId_ = freshUserId();
            log_.write("no data directory is known; the user id lasts until the program ends");
        } else {
            storedUserId_ = loadOrCreateUserId(dataDirectory_, log_);
        }
    }
    return *storedUserId_;
}

void Library::setPayMode(PayMode mode) {
    std::lock_guard lock(mutex_);
    settings_.payMode = mode;
}

void Library::setPayDelay(double seconds) {
    const double delay = checkedDelay(seconds, log_);
    std::lock_guard lock(mutex_);
    settings_.delaySeconds = delay;
}

void Library::setExitMode(ExitMode mode) {
    std::lock_guard lock(mutex_);
    settings_.exitMode = mode;
}

void Library::setMusicEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    settings_.musicEnabled = enabled;
}

void Library::setUserIdOverride(std::optional<int> id) {
    std::lock_guard lock(mutex_);
    userIdOverride_ = id;
}

void Library::setDataDirectory(const std::filesystem::path& directory) {
    std::lock_guard lock(mutex_);
    dataDirectory_ = directory.empty() ? defaultDataDirectory() : directory;
    storedUserId_.reset();
    ledger_.close();
}

std::filesystem::path Library::dataDirectory() {
    std::lock_guard lock(mutex_);
    return dataDirectory_;
}

void Library::setPrompt(Prompt prompt) {
    std::lock_guard lock(mutex_);
    prompt_ = std::move(prompt);
}

void Library::setLogSink(LogSink sink) {
    log_.setSink(std::move(sink));
}

void Library::setTraces(bool on) {
    log_.setTraces(on);
}

void Library::waitIdle() {
    if (!queue_.waitIdle()) log_.write("waitIdle was called from inside an answer; returning at once");
}

void Library::holdAnswers(bool held) {
    queue_.setHeld(held);
}

void Library::releaseAnswers(int n) {
    if (!queue_.release(n)) log_.write("releaseAnswers was called from inside an answer; returning at once");
}

int Library::pendingAnswers() {
    return queue_.pending();
}

void Library::shutdown() {
    if (!queue_.stop()) log_.write("shutdown was called from inside an answer; refused");
}

void Library::reset() {
    shutdown();
    queue_.setHeld(false);
    Settings settings = settingsFromEnvironment(log_);
    std::lock_guard lock(mutex_);
    settings_ = settings;
    prompt_ = {};
    payReceiver_ = nullptr;
    exitReceiver_ = nullptr;
    userIdOverride_.reset();
    dataDirectory_ = defaultDataDirectory();
    storedUserId_.reset();
    ledger_.close();
}

}  // namespace sfunityoffline::detail
