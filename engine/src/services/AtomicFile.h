#pragma once
// Crash-safe whole-file writes and careful whole-file reads shared by the file utilities and the
// settings store.

#include <cstddef>
#include <string>
#include <vector>

namespace stage::detail {

// How a whole-file write guards against power loss.
enum class Sync {
    Now,    // the new bytes and the directory entry are synced before the write returns
    Later,  // the caller syncs them afterwards (syncFileAndDirectory), e.g. on a background writer
};

// Writes data to path so that a crash at any moment leaves either the old or the new file: the
// bytes go to "<path>.tmp", are synced (Sync::Now), renamed over path, and the directory is synced
// (Sync::Now). A killed process never loses a write that returned; with Sync::Later a power cut
// before the caller's sync may. When backupPath is given, the file being replaced is renamed there
// first (one generation), and the backup before it is left under a retired name (below) for the
// caller to remove off the frame; a crash between the renames leaves the old contents only as the
// backup, so readers of such a file fall back to the backup when it is missing. Anything that is
// not a regular file standing where one of these files goes (a folder, a pipe) is moved aside first, with a
// log line. On failure returns false and puts the reason in error.
bool writeFileAtomically(const std::string& path, const std::string& data, std::string* error,
                         const std::string& backupPath = {}, Sync sync = Sync::Now,
                         std::string* retired = nullptr);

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
std::string moveAside(const std::string& path, std::string* error = nullptr);

// Returns the directory part of path ("." when it has none).
std::string parentDirectory(const std::string& path);

// Creates dir and its missing parents; true when it exists afterwards. On failure puts the reason
// in error.
bool makeDirectories(const std::string& dir, std::string* error = nullptr);

}  // namespace stage::detail
