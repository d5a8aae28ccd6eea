#include "user_id.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

namespace sfunityoffline::detail {

namespace {

constexpr int kSmallestId = 10000000;
constexpr int kLargestId = 99999999;

// Reads an id file: eight digits, the first not 0, and an optional final newline; nothing else.
std::optional<int> parseUserId(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && digits.back() == '\n') digits.pop_back();
    if (digits.size() != 8 || digits.front() == '0') return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return std::stoi(digits);
}

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes text to path so that a crash leaves the old file or the new one, never a torn one:
// a temporary file beside it, flushed to disk, renamed over it, and the directory flushed.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errorText(errno);
        return false;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errorText(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

int freshUserId() {
    std::random_device device;
    std::uniform_int_distribution<int> pick(kSmallestId, kLargestId);
    return pick(device);
}

int loadOrCreateUserId(const std::filesystem::path& directory, Log& log) {
    const std::filesystem::path path = directory / kUserIdFileName;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (const auto id = parseUserId(text.str())) return *id;
        log.write("user id file " + path.string() + " does not hold an id; making a new one");
    }
    const int id = freshUserId();
    std::string error;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        error = ec.message();
    } else if (writeFileAtomically(path, std::to_string(id) + "\n", error)) {
        return id;
    }
    log.write("cannot store the user id in " + path.string() + " (" + error +
              "); it lasts until the program ends");
    return id;
}

}  // namespace sfunityoffline::detail
