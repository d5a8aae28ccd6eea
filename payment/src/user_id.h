#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "log.h"

namespace sfunityoffline::detail {

// The id file's name inside the data directory.
inline constexpr const char* kUserIdFileName = "sfunityoffline.id";

// Reads an id file's text: eight digits, the first not 0, and an optional final newline; nothing else.
std::optional<int> parseUserId(const std::string& text);

// Makes a random 8-digit user id.
int freshUserId();

// Reads the user id stored in directory, or makes a fresh 8-digit one and stores it there (atomically).
// The file is read without blocking; a file that does not hold an id is replaced, and anything that
// is not a small regular file (a pipe, a folder) is moved aside first. A directory that cannot be written
// still yields an id, which then lasts only as long as the process. Both are logged.
int loadOrCreateUserId(const std::filesystem::path& directory, Log& log);

}  // namespace sfunityoffline::detail
