/*
 * Keeps one numeric user id per data directory. loadOrCreateUserId fetches the stored text with
 * readIdFile and has parseUserId judge it; a good id is returned at once and nothing is written.
 * Otherwise freshUserId draws a new one, which is stored for the next run if the directory allows
 * it.
 */
#include "user_id.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "new_file.h"
#include "write_hook.h"

namespace sfunityoffline::detail {

namespace {

// Both ends have eight digits and no leading zero, so the text written for a drawn id passes
// parseUserId on the next run. Change the range and the parser together.
constexpr int kSmallestId = 10000000;
constexpr int kLargestId = 99999999;

// An id file holds nine bytes; anything much larger is not ours.
constexpr off_t kMaxIdFileBytes = 64;

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Reads the id file without blocking: a pipe or device in its place never stalls the caller. Returns
// the text, or nothing with the reason in why (empty when there is no file at all).
std::optional<std::string> readIdFile(const std::filesystem::path& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file leaves why empty, which the caller takes as a first run: no log line and
        // nothing to move aside.
        if (errno != ENOENT && errno != ENOTDIR) why = errorText(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
    // Checks the open descriptor, not the path, so the file that is judged is the one that is
    // read.
    if (::fstat(fd, &st) != 0) {
        why = errorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
    } else if (st.st_size > kMaxIdFileBytes) {
        why = "it is larger than " + std::to_string(kMaxIdFileBytes) + " bytes";
    } else {
        char buf[kMaxIdFileBytes + 1];
        std::string got;
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
            if (got.size() > static_cast<std::size_t>(kMaxIdFileBytes)) break;
        }
        text = std::move(got);
    }
    ::close(fd);
    return text;
}

}  // namespace

int freshUserId() {
    std::random_device device;
    std::uniform_int_distribution<int> pick(kSmallestId, kLargestId);
    return pick(device);
}

std::optional<int> parseUserId(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && digits.back() == '\n') digits.pop_back();
    // The size test comes first, so front() never sees an empty string.
    if (digits.size() != 8 || digits.front() == '0') return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Eight digits give at most 99999999, which fits an int, so stoi cannot throw here.
    return std::stoi(digits);
}

int loadOrCreateUserId(const std::filesystem::path& directory, Log& log) {
    const std::filesystem::path path = directory / kUserIdFileName;
    std::string why;
    if (const auto text = readIdFile(path, why)) {
        if (const auto id = parseUserId(*text)) return *id;
        log.write("user id file " + path.string() + " does not hold an id; making a new one");
    } else if (!why.empty()) {
        log.write("user id file " + path.string() + " cannot be used (" + why + "); kept it as " +
                  moveAside(path) + " and making a new id");
    }
    const int id = freshUserId();
    std::error_code ec;
    std::string error;
    // A directory that already exists is not an error and leaves ec clear.
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        error = ec.message();
    } else if (replaceFile(path, std::to_string(id) + "\n", error)) {
        return id;
    }
    log.write("cannot store the user id in " + path.string() + " (" + error +
              "); it lasts until the program ends");
    return id;
}

}  // namespace sfunityoffline::detail
