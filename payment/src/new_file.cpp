#include "new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

}  // namespace sfunityoffline::detail
