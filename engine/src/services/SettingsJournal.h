#pragma once
// The settings store's journal: one checksummed record a save, appended beside the store with one
// write call, so that a save is safe from a kill when it returns without replacing the store's file
// on the frame. The background writer folds the records into the store's file and then empties the
// journal; a launch reads the store and applies the records still there, in order.

#include <sys/types.h>
#include <cstddef>

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "stage/Value.h"

namespace stage::detail {

class WriteGate;

// The keys a save changed: their new values, and the keys it removed.
struct SettingsChange {
    ValueMap set;
    std::set<std::string> removed;
};

// Returns one record: a 12-byte head (magic, payload length, CRC-32 of the payload) and the payload,
// the change as an XML property list.
std::string encodeJournalRecord(const SettingsChange& change);

// What a journal's file holds.
struct JournalContents {
    size_t records = 0;   // whole, checksummed records applied
    size_t validEnd = 0;  // where the last of them ends
    size_t fileSize = 0;  // more than validEnd: a record cut short by a kill, or damage
};

// Applies every whole record of text to values, in order, stopping at the first record that is cut
// short or does not match its checksum (nothing after it is trusted).
JournalContents applyJournal(const std::string& text, ValueMap& values);

class SettingsJournal {
  public:
    // The bound of the journal's file: past it a save replaces the store's file instead.
    static constexpr size_t kMaxBytes = size_t{4} << 20;

    SettingsJournal(std::string path, WriteGate* gate) : path_(std::move(path)), gate_(gate) {}
    ~SettingsJournal();
    SettingsJournal(const SettingsJournal&) = delete;
    SettingsJournal& operator=(const SettingsJournal&) = delete;

    // Cuts the file back to its last whole record (after a kill in the middle of one), so that the
    // records appended next are read again. False when it cannot.
    bool cutTo(size_t validEnd, std::string* error);
    // Appends one record with one write call; false (the file as it was, and the reason in error)
    // when it cannot be written or the journal would pass its bound. Returns the record's number.
    bool append(const std::string& record, uint64_t* number, std::string* error);
    // Empties the journal when record number is still its last one: the store's file then holds
    // everything it recorded. Safe from the background writer.
    void emptyIfLast(uint64_t number);
    // Empties (or removes) the journal whatever it holds, records of earlier sessions included: the
    // store's file was just written whole. False when the records are still there.
    bool discard();
    const std::string& path() const { return path_; }

  private:
    bool open(std::string* error);
    void truncateLocked(off_t size);
    const std::string path_;
    WriteGate* gate_;
    std::mutex mutex_;  // the descriptor's writes and truncations, from the frame and the writer
    int fd_ = -1;
    uint64_t appended_ = 0;
};

}  // namespace stage::detail
