#pragma once
// Crash-safe whole-file writes and careful whole-file reads shared by the file utilities and the
// settings store.

#include <cstddef>
#include <string>
#include <vector>

namespace stage::detail {

class WriteGate;

// How a whole-file write guards against power loss.
enum class Sync {
    Now,    // the new bytes and the directory entry are synced before the write returns
    Later,  // the caller syncs them afterwards (syncFileAndDirectory), e.g. on a background writer
};

struct WriteOptions {
    // When given, the file being replaced is renamed here first (one generation).
    std::string backupPath;
    Sync sync = Sync::Now;
    // Receives the name the backup before was retired under, for the caller to remove.
    std::string* retired = nullptr;
    // Every change on the way passes it (null: none).
    WriteGate* gate = nullptr;
    // Receives a problem the write got round (a blocked name), instead of a log line, so that a
    // caller that writes often can say it once.
    std::string* warning = nullptr;
};

// Writes data to path so that a crash at any moment leaves either the old or the new file: the
// bytes go to a new temporary file beside it ("<path>.tmp", created exclusively and never through a
// link), are synced (Sync::Now), renamed over path, and the directory is synced (Sync::Now). A
// killed process never loses a write that returned; with Sync::Later a power cut before the
// caller's sync may. With a backupPath, the file being replaced is renamed there first, and the
// backup before it is left under a retired name (below) for the caller to remove off the frame; a
// crash between the renames leaves the old contents only as the backup, so readers of such a file
// fall back to the backup when it is missing.
// Whatever blocks one of these names is dealt with, with a log line: a leftover temporary is
// removed; anything else there (a folder, a pipe, a link, a file this process may not replace) is
// moved aside, and when even that fails the temporary takes a fresh unique name and the backup is
// left as it is (the store is then replaced without a new backup). On failure returns false and puts
// the reason in error; path still holds what it held.
bool writeFileAtomically(const std::string& path, const std::string& data, std::string* error,
                         const WriteOptions& options = {});

// Where writeFileAtomically leaves the backup it replaced: "<backupPath>.old", or, while a file the
// caller has not removed yet stands there, "<backupPath>.old.<unique>". The write puts the name it
// used in its retired argument.
std::string retiredPath(const std::string& backupPath);

// The retired backups of backupPath that are there: those a killed process left behind.
std::vector<std::string> retiredFiles(const std::string& backupPath);

// Syncs a file written with Sync::Later and then its directory; false (and the reason) on failure.
// A file missing for the moment is a later write of it under way, whose own sync follows: true.
// The directory is given (parentDirectory(path)) so that a background writer allocates nothing.
bool syncFileAndDirectory(const std::string& path, const std::string& dir, std::string* error);

// A whole file read from outside, without trusting what stands at the path.
struct FileRead {
    enum class State { Ok, Missing, Bad } state = State::Missing;
    std::string data;    // Ok: the contents
    std::string reason;  // Bad: why, ready for a log line ("is a folder", "is larger than ...")
};

// Opens path without blocking (a pipe or device never stalls the caller), refuses anything that is
// not a regular file or holds more than maxBytes, and reads it whole. Symbolic links are followed.
FileRead readRegularFile(const std::string& path, size_t maxBytes);

// Moves whatever is at path out of the way under "<path>.corrupt-<date>-<time>[-n]"; returns the new
// name, "" (and the reason in error) when it cannot be moved.
std::string moveAside(const std::string& path, std::string* error = nullptr, WriteGate* gate = nullptr);

// Returns the directory part of path ("." when it has none).
std::string parentDirectory(const std::string& path);

// Creates dir and its missing parents; true when it exists afterwards. On failure puts the reason
// in error.
bool makeDirectories(const std::string& dir, std::string* error = nullptr, WriteGate* gate = nullptr);

// Removes the file at path (a link itself, not what it names); true when nothing is there afterwards.
bool removeFile(const std::string& path, std::string* error = nullptr, WriteGate* gate = nullptr);

}  // namespace stage::detail
