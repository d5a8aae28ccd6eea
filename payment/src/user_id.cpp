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
        if (errno != ENOENT && errno != ENOTDIR) why = errorText(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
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

// Keeps something that is not an id file for inspection, out of the way of the fresh one.
std::string moveAside(const std::filesystem::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + ".corrupt-" + stamp;
    std::string aside = base;
    struct stat st {};
    for (int n = 2; ::lstat(aside.c_str(), &st) == 0; ++n) aside = base + "-" + std::to_string(n);
    beforeFileChange("rename", path);
    if (::rename(path.c_str(), aside.c_str()) != 0) return "(it cannot be moved: " + errorText(errno) + ")";
    return aside;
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

// Writes text to path so that a crash leaves the old file or the new one, never a torn one: a new
// temporary file beside it (never one reached through a link planted at its name), flushed to disk,
// renamed over it (a link at path is replaced, not followed), and the directory flushed.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
    beforeFileChange("create", path.string() + ".tmp");
    const NewFile temporary = createNewFile(path.string() + ".tmp", error);
    if (temporary.fd < 0) return false;
    beforeFileChange("write", temporary.path);
    const bool written = writeAll(temporary.fd, text) && ::fsync(temporary.fd) == 0;
    const int writeError = errno;
    ::close(temporary.fd);
    if (written) beforeFileChange("rename", temporary.path);
    if (!written || ::rename(temporary.path.c_str(), path.c_str()) != 0) {
        error = errorText(written ? errno : writeError);
        ::unlink(temporary.path.c_str());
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

std::optional<int> parseUserId(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && digits.back() == '\n') digits.pop_back();
    if (digits.size() != 8 || digits.front() == '0') return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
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
