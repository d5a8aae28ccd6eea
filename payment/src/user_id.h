#pragma once

#include <filesystem>

#include "log.h"

namespace sfunityoffline::detail {

// The id file's name inside the data directory.
inline constexpr const char* kUserIdFileName = "sfunityoffline.id";

// Makes a random 8-digit user id.
int freshUserId();

// Reads the user id stored in directory, or makes a fresh 8-digit one and stores it there (atomically).
// A file that does not hold an id is replaced; a directory that cannot be written still yields an id,
// which then lasts only as long as the process. Both are logged.
int loadOrCreateUserId(const std::filesystem::path& directory, Log& log);

}  // namespace sfunityoffline::detail
