#pragma once
// The durable key-value settings store (one file in the writable directory).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stage/Value.h"

namespace stage {

namespace detail {
class SettingsJournal;
class SyncWriter;
class WriteGate;
}  // namespace detail

class UserDefault {
  public:
    // The store's file name inside the writable directory.
    static constexpr const char* kFileName = "UserDefault.plist";
    // The bound of the store's file, for the writer and the reader alike: a store is read only when
    // its file and the file it would be written back as both fit, and a flush that would write more
    // fails (the last saved file stays). The store is a few kilobytes; anything near this is not ours.
    static constexpr size_t kMaxBytes = size_t{1} << 20;

    // Returns the running director's store (opened on first use from the writable directory; null
    // when no director exists).
    static UserDefault* getInstance();

    // Opens the store kept in file (path) without blocking; a corrupt, truncated or unreadable file,
    // or anything that is not a regular file within kMaxBytes, is moved aside as
    // "<file>.corrupt-<date>-<time>[-n]", the backup "<file>.bak" is used, and the log says so. A
    // missing file (first run) gives an empty store. Every change it makes to the file system passes
    // gate (the director's file layer hands its own; null: none).
    explicit UserDefault(std::string file, detail::WriteGate* gate = nullptr);
    // Finishes the syncs still waiting for the background writer.
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Typed reads: an absent key, or a key holding another kind, reads the default (with a log
    // line for the wrong kind).
    int getIntegerForKey(const std::string& key, int def = 0) const;
    bool getBoolForKey(const std::string& key, bool def = false) const;
    std::string getStringForKey(const std::string& key, const std::string& def = "") const;
    void setIntegerForKey(const std::string& key, int v);
    void setBoolForKey(const std::string& key, bool v);
    void setStringForKey(const std::string& key, const std::string& v);
    bool hasKey(const std::string& key) const;
    void deleteValueForKey(const std::string& key);
    // Every key present and its value (driver dump).
    const ValueMap& values() const { return values_; }
    // Saves the changes since the last flush so that a killed process never loses them once it
    // returns: one checksummed record appended to the journal beside the file ("<file>.journal"),
    // one write call. The background writer then replaces the file atomically with the whole store
    // (the previous file becomes the backup), syncs it against power loss and empties the journal.
    // Where the journal cannot be written, the file is replaced before it returns instead. False
    // when neither can be written: the values stay in memory, the files on disk keep the last good
    // state, the log says why once (until the reason changes or a save goes through), and
    // retryUnsaved tries again.
    bool flush();
    // Flushes again when the last flush failed and at least retrySeconds have passed since the last
    // try (now: any steady clock in seconds, e.g. the director's time). Cheap when all is saved.
    void retryUnsaved(double now, double retrySeconds = 2.0) {
        if (unsaved_ && now - lastTry_ >= retrySeconds) retry(now);
    }
    bool hasUnsavedChanges() const { return unsaved_; }
    // Reads the backup again as it is on disk (empty when it is missing or unusable), for callers
    // that judge whether the store lost values the backup still holds.
    ValueMap backupValues() const;
    // Returns once the file holds every flush so far and its syncs have run.
    void waitForSyncs();
    const std::string& path() const { return file_; }
    std::string backupPath() const { return file_ + ".bak"; }
    std::string journalPath() const { return file_ + ".journal"; }

  private:
    void load();
    void loadJournal();
    void retry(double now);
    bool journalChanges(std::string& text, std::string* warning);
    bool writeWhole(const std::string& text, std::string* error, std::string* warning);
    void fold(const std::string& text, uint64_t record);
    void changed(const std::string& key);
    std::string file_;
    detail::WriteGate* gate_;
    std::string saveProblem_;  // the reason last logged for a failed save; "" once saved
    bool unsaved_ = false;
    double lastTry_ = 0;
    bool saved_ = false;  // a flush of this session went through and nothing changed since
    ValueMap values_;
    std::set<std::string> changed_;  // keys set or removed since the last flush
    std::unique_ptr<detail::SettingsJournal> journal_;
    std::unique_ptr<detail::SyncWriter> syncs_;  // started by the first flush; goes before the journal
    std::vector<std::string> retired_;           // old backups for the first flush's writer to remove
    std::string foldProblem_;                    // the writer's: the reason last logged for a failed fold
};

}  // namespace stage
