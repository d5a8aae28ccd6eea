#pragma once

#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "log.h"

namespace sfunityoffline::detail {

// The ledger's file name inside the data directory.
inline constexpr const char* kLedgerFileName = "sfunityoffline.ledger";

// How many settled orders the history keeps, newest last.
inline constexpr std::size_t kHistoryLength = 64;

struct LedgerEntry {
    std::string reference;  // the caller's order reference
    int productCode = -1;
    bool operator==(const LedgerEntry&) const = default;
};

// What the library charged, kept on disk as a store keeps it: a charged purchase stays unfinished until
// the game acknowledges it (its goods are stored), and is handed out again until then, across
// launches. Acknowledged purchases move to a short history; one-time products once charged stay owned.
// The file is replaced atomically on every change, so a kill leaves the old ledger or the new one.
class Ledger {
  public:
    // Reads the ledger kept in directory; a file that is not a ledger is moved aside, with a log line.
    // An empty directory keeps the ledger in memory only.
    void open(const std::filesystem::path& directory, Log& log);
    // Tells whether open() has read a directory's ledger.
    bool isOpen() const { return open_; }
    // Forgets everything (a fresh start reads the file again).
    void close();

    // Tells whether reference names a purchase charged before (unfinished or in the history).
    bool knows(const std::string& reference) const;
    // Tells whether one-time product code has been charged.
    bool owns(int productCode) const { return owned_.count(productCode) != 0; }
    // Records a charge as unfinished and stores the ledger (a ledger that cannot be stored keeps it in
    // memory, with a log line).
    void charge(const LedgerEntry& entry, bool oneTime, Log& log);
    // Moves an unfinished purchase into the history and stores the ledger; false when reference is
    // not unfinished.
    bool finish(const std::string& reference, Log& log);

    const std::vector<LedgerEntry>& unfinished() const { return unfinished_; }
    const std::deque<LedgerEntry>& history() const { return history_; }

  private:
    bool store(Log& log);

    bool open_ = false;
    std::filesystem::path file_;  // empty: memory only
    std::vector<LedgerEntry> unfinished_;
    std::deque<LedgerEntry> history_;
    std::set<int> owned_;
};

// Reads a ledger file's text; false when it is not one.
bool parseLedger(const std::string& text, std::vector<LedgerEntry>& unfinished,
                 std::deque<LedgerEntry>& history, std::set<int>& owned);

}  // namespace sfunityoffline::detail
