#pragma once
// Crash-safe whole-file writes shared by the file utilities and the settings store.

#include <string>

namespace stage::detail {

// How a whole-file write guards against power loss.
enum class Sync {
    Now,    // the new bytes and the directory entry are synced before the write returns
    Later,  // the caller syncs them afterwards (syncFileAndDirectory), e.g. on a background writer
};

// Writes data to path so that a crash at any moment leaves either the old or the new file: the
// bytes go to "<path>.tmp", are synced (Sync::Now), renamed over path, and the directory is synced
// (Sync::Now). A killed process never loses a write that returned; with Sync::Later a power cut
// before the caller's sync may. When backupPath is given, the file being replaced is kept there
// first (one generation). On failure returns false and puts the reason in error.
bool writeFileAtomically(const std::string& path, const std::string& data, std::string* error,
                         const std::string& backupPath = {}, Sync sync = Sync::Now);

// Syncs a file written with Sync::Later and then its directory; false (and the reason) on failure.
bool syncFileAndDirectory(const std::string& path, std::string* error);

// Returns the directory part of path ("." when it has none).
std::string parentDirectory(const std::string& path);

// Creates dir and its missing parents; true when it exists afterwards.
bool makeDirectories(const std::string& dir);

}  // namespace stage::detail
