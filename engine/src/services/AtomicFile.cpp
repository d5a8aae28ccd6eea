#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace stage::detail {

namespace {

std::string describe(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Keeps the current contents of path under backupPath without ever leaving backupPath torn: a hard
// link is made under a temporary name and renamed into place. Filesystems without hard links fall
// back to an atomic copy.
bool keepBackup(const std::string& path, const std::string& backupPath, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;  // nothing to keep yet
    std::string staging = backupPath + ".tmp";
    ::unlink(staging.c_str());
    if (::link(path.c_str(), staging.c_str()) == 0) {
        if (::rename(staging.c_str(), backupPath.c_str()) == 0) return true;
        if (error) *error = describe("cannot rename", staging);
        ::unlink(staging.c_str());
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = describe("cannot open", path);
        return false;
    }
    std::string old;
    char buf[8192];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) old.append(buf, static_cast<size_t>(n));
    ::close(fd);
    if (n < 0) {
        if (error) *error = describe("cannot read", path);
        return false;
    }
    return writeFileAtomically(backupPath, old, error);
}

}  // namespace

std::string parentDirectory(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = parentDirectory(dir);
    if (parent != dir && parent != "." && !makeDirectories(parent)) return false;
    if (::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST) return true;
    return false;
}

bool writeFileAtomically(const std::string& path, const std::string& data, std::string* error,
                         const std::string& backupPath, Sync sync) {
    if (path.empty() || path.back() == '/') {
        if (error) *error = "no file name in '" + path + "'";
        return false;
    }
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = describe("cannot create", tmp);
        return false;
    }
    if (!writeAll(fd, data) || (sync == Sync::Now && ::fsync(fd) != 0)) {
        if (error) *error = describe("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        if (error) *error = describe("cannot close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (!backupPath.empty() && !keepBackup(path, backupPath, error)) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = describe("cannot rename", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (sync == Sync::Now && !syncDirectory(parentDirectory(path))) {
        if (error) *error = describe("cannot sync the directory of", path);
        return false;
    }
    return true;
}

bool syncFileAndDirectory(const std::string& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = describe("cannot open", path);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced && error) *error = describe("cannot sync", path);
    ::close(fd);
    if (!synced) return false;
    if (!syncDirectory(parentDirectory(path))) {
        if (error) *error = describe("cannot sync the directory of", path);
        return false;
    }
    return true;
}

}  // namespace stage::detail
