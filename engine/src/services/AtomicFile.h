#pragma once
// Crash-safe whole-file writes shared by the file utilities and the settings store.

#include <string>

namespace stage::detail {

// Writes data to path so that a crash at any moment leaves either the old or the new file: the
// bytes go to "<path>.tmp", are synced, renamed over path, and the directory is synced. When
// backupPath is given, the file being replaced is kept there first (one generation). On failure
// returns false and puts the reason in error.
bool writeFileAtomically(const std::string& path, const std::string& data, std::string* error,
                         const std::string& backupPath = {});

// Returns the directory part of path ("." when it has none).
std::string parentDirectory(const std::string& path);

// Creates dir and its missing parents; true when it exists afterwards.
bool makeDirectories(const std::string& dir);

}  // namespace stage::detail
