#include "new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "write_hook.h"

namespace sfunityoffline::detail {

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

int createAt(const std::filesystem::path& path) {
    int fd;
    do fd = ::open(path.c_str(), kCreateFlags, 0644);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A regular file or link left under the name goes; a folder or device stays for a look.
bool removeLeftover(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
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

}  // namespace

NewFile createNewFile(const std::filesystem::path& preferred, std::string& error) {
    NewFile file{createAt(preferred), preferred};
    if (file.fd >= 0) return file;
    if (errno == EEXIST && removeLeftover(preferred)) {
        file.fd = createAt(preferred);
        if (file.fd >= 0) return file;
    }
    if (errno == EEXIST || errno == EACCES || errno == EPERM || errno == ELOOP || errno == EISDIR) {
        const std::string base = preferred.string() + "-" + std::to_string(::getpid()) + "-";
        for (int n = 1; n <= 100; ++n) {
            file.path = base + std::to_string(n);
            file.fd = createAt(file.path);
            if (file.fd >= 0 || errno != EEXIST) break;
        }
        if (file.fd >= 0) return file;
    }
    error = std::error_code(errno, std::generic_category()).message();
    return file;
}

int openExistingNoFollow(const std::filesystem::path& path, int flags) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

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

// Replaces path with text so that a kill or power cut leaves the old file or the new one: a new
// temporary file beside it (never one reached through a link), synced, renamed over it, the folder
// synced.
bool replaceFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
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

}  // namespace sfunityoffline::detail
