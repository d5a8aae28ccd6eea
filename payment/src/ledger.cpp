/*
 * Keeps the record of charged purchases in memory and mirrors it to a small text file. open()
 * reads the file through readLedgerFile() and parseLedger(); charge() and finish() change the
 * lists and then rewrite the whole file through store(). A purchase moves from unfinished_ to
 * history_, while owned_ keeps one-time product codes regardless of that move. No method takes a
 * lock, so calls from several threads must be kept apart by the caller.
 */
#include "ledger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <optional>
#include <sstream>
#include <system_error>

#include "new_file.h"
#include "write_hook.h"

namespace sfunityoffline::detail {

namespace {

constexpr const char* kHeader = "sfunityoffline ledger 1";
// A ledger of a few dozen lines; anything much larger is not ours.
constexpr off_t kMaxLedgerBytes = 1 << 20;

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Accepts the whole word or nothing: "6" gives 6, while "6x", "-1", an empty word or a number too
// big for int give nothing.
std::optional<int> parseCode(std::string_view text) {
    int code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (error != std::errc{} || end != text.data() + text.size() || code < 0) return std::nullopt;
    return code;
}

// Reads the file without blocking and without following a link in its place. Nothing with an empty
// why: there is no file.
std::optional<std::string> readLedgerFile(const std::filesystem::path& path, std::string& why) {
    // O_NONBLOCK keeps a named pipe in the file's place from hanging the open; O_NOFOLLOW makes a
    // link fail it, which then counts as unreadable.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) why = errorText(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
    // Checks the opened descriptor rather than the path, so the file examined is the one read
    // below.
    if (::fstat(fd, &st) != 0) {
        why = errorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
    } else if (st.st_size > kMaxLedgerBytes) {
        why = "it is larger than 1 MB";
    } else {
        std::string got;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        text = std::move(got);
    }
    ::close(fd);
    return text;
}

// Keeps blanks out of references, since parseLedger() splits lines at whitespace.
bool isReference(std::string_view text) {
    if (text.empty() || text.size() > 32) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

}  // namespace

// Appends to the three containers and may leave them partly filled when it returns false; open()
// clears them in that case. After the header, "open 17 6" becomes unfinished order 17 for product
// 6, and "owned 1" marks product 1 as owned.
bool parseLedger(const std::string& text, std::vector<LedgerEntry>& unfinished,
                 std::deque<LedgerEntry>& history, std::set<int>& owned) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string kind, first, second, extra;
        words >> kind >> first >> second;
        if (words >> extra) return false;
        // An owned line has two words; with a third it falls through and is rejected below.
        if (kind == "owned" && second.empty()) {
            const auto code = parseCode(first);
            if (!code) return false;
            owned.insert(*code);
            continue;
        }
        const auto code = parseCode(second);
        if (!code || !isReference(first)) return false;
        if (kind == "open")
            unfinished.push_back({first, *code});
        else if (kind == "done")
            history.push_back({first, *code});
        else
            return false;
    }
    while (history.size() > kHistoryLength) history.pop_front();
    return true;
}

void Ledger::open(const std::filesystem::path& directory, Log& log) {
    close();
    open_ = true;
    // file_ stays empty here, which makes store() succeed without writing.
    if (directory.empty()) return;
    file_ = directory / kLedgerFileName;
    std::string why;
    const auto text = readLedgerFile(file_, why);
    // No text and an empty why means there is no file yet: a normal first start without a log
    // line. In both cases file_ stays set, so the next store() writes a new ledger there.
    if (!text) {
        if (!why.empty())
            log.write("ledger " + file_.string() + " cannot be read (" + why + "); kept it as " +
                      moveAside(file_) + " and starting an empty one");
        return;
    }
    if (!parseLedger(*text, unfinished_, history_, owned_)) {
        unfinished_.clear();
        history_.clear();
        owned_.clear();
        // moveAside() is called while the message is built, here as above, so dropping the log
        // line would also drop the move.
        log.write("ledger " + file_.string() + " is damaged; kept it as " + moveAside(file_) +
                  " and starting an empty one");
    }
}

void Ledger::close() {
    open_ = false;
    file_.clear();
    unfinished_.clear();
    history_.clear();
    owned_.clear();
}

bool Ledger::knows(const std::string& reference) const {
    const auto named = [&](const LedgerEntry& e) { return e.reference == reference; };
    return std::any_of(unfinished_.begin(), unfinished_.end(), named) ||
           std::any_of(history_.begin(), history_.end(), named);
}

void Ledger::charge(const LedgerEntry& entry, bool oneTime, Log& log) {
    unfinished_.push_back(entry);
    if (oneTime) owned_.insert(entry.productCode);
    // A folder that cannot be written still sells, as the game still plays there: the charge is then
    // kept while the program runs, like everything else the game could not store.
    if (!store(log)) log.write("the charge of order " + entry.reference + " lasts until the program ends");
}

bool Ledger::finish(const std::string& reference, Log& log) {
    const auto found = std::find_if(unfinished_.begin(), unfinished_.end(),
                                    [&](const LedgerEntry& e) { return e.reference == reference; });
    if (found == unfinished_.end()) return false;
    // Copied first, because erase() invalidates found.
    const LedgerEntry entry = *found;
    unfinished_.erase(found);
    history_.push_back(entry);
    while (history_.size() > kHistoryLength) history_.pop_front();
    // Not stored: the purchase stays finished for this process and is handed out once more after a
    // restart, which the game's own record of granted orders absorbs.
    store(log);
    return true;
}

// Writes the full state in the format parseLedger() reads, keeping the order of both lists so that
// oldest first survives a restart.
bool Ledger::store(Log& log) {
    if (file_.empty()) return true;
    std::string text = std::string(kHeader) + "\n";
    for (const int code : owned_) text += "owned " + std::to_string(code) + "\n";
    for (const auto& e : unfinished_)
        text += "open " + e.reference + " " + std::to_string(e.productCode) + "\n";
    for (const auto& e : history_) text += "done " + e.reference + " " + std::to_string(e.productCode) + "\n";
    std::error_code ec;
    std::string error;
    if (!std::filesystem::is_directory(file_.parent_path(), ec)) {
        beforeFileChange("mkdir", file_.parent_path());
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    // Clear when the folder was there or has just been made; an error skips the write.
    if (ec) {
        error = ec.message();
    } else if (replaceFile(file_, text, error)) {
        return true;
    }
    log.write("cannot store the ledger in " + file_.string() + " (" + error + ")");
    return false;
}

}  // namespace sfunityoffline::detail
