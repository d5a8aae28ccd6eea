#pragma once

#include <filesystem>

namespace sfunityoffline::detail {

// Counts the library's changes to files (each create, write of contents, rename, unlink and mkdir)
// from the start of the process. With SFUNITY_KILL_AT_WRITE=N the process kills itself just before
// the Nth, after one line on stderr, so that a test can stop it at every write boundary in turn.
// Unset or 0: nothing happens.
void beforeFileChange(const char* what, const std::filesystem::path& path);

}  // namespace sfunityoffline::detail
