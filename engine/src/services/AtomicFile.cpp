#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string_view>

#include "WriteGate.h"
#include "stage/Log.h"

namespace stage::detail {

namespace {

// Tells what stands at path without following a final symbolic link: 0 when nothing does.
mode_t kindAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// A folder or pipe named like one of our files blocks every later write; it is moved aside once. A
// link is simply renamed over.
bool clearBlocker(const std::string& path, std::string* error, WriteGate* gate) {
    const mode_t kind = kindAt(path);
    if (kind == 0 || kind == S_IFREG || kind == S_IFLNK) return true;
    std::string why;
    std::string aside = moveAside(path, &why, gate);
    if (aside.empty()) {
        if (error) *error = path + " is not a file and cannot be moved out of the way: " + why;
        return false;
    }
    log("files: %s is not a file and blocked saving; moved it aside as %s", path.c_str(), aside.c_str());
    return true;
}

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

// A name nothing stands at to retire the backup under: "<backup>.old", else that name made unique by
// the clock while the remover has not yet reached the file there. A folder at "<backup>.old" is moved
// aside once.
std::string freeRetiredName(const std::string& backupPath, WriteGate* gate) {
    const std::string name = retiredPath(backupPath);
    mode_t kind = kindAt(name);
    if (kind == S_IFDIR && clearBlocker(name, nullptr, gate)) kind = kindAt(name);
    if (kind == 0) return name;
    const std::string stamped =
        name + "." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string unique = stamped;
    for (int n = 2; kindAt(unique) != 0; ++n) {
        if (n > 100) return name;  // renamed over, the slow way
        unique = stamped + "-" + std::to_string(n);
    }
    return unique;
}

// Keeps the file at path as the backup by renaming it there, with no copy. Every rename takes a free
// name: renaming over a live file makes the file system write the moved file out, and dropping the
// last name of the file it replaces frees (and discards) its blocks, both on the spot. So the backup
// before is first retired under a free name for the background writer to remove. Until the new file
// is renamed in, only the backup holds the store, and the reader falls back to it. False when no
// backup could be kept: path is then still in place.
bool keepBackup(const std::string& path, mode_t pathKind, const std::string& backupPath, std::string* error,
                const WriteOptions& options) {
    // Only a regular file is worth keeping; a pipe or link in its place is simply replaced.
    if (pathKind != S_IFREG) return true;
    if (!clearBlocker(backupPath, error, options.gate)) return false;
    if (kindAt(backupPath) == S_IFREG) {
        // When the backup cannot be retired, it is simply replaced below.
        std::string name = freeRetiredName(backupPath, options.gate);
        pass(options.gate, "rename", backupPath);
        if (::rename(backupPath.c_str(), name.c_str()) == 0 && options.retired)
            *options.retired = std::move(name);
    }
    pass(options.gate, "rename", path);
    if (::rename(path.c_str(), backupPath.c_str()) == 0) return true;
    if (error) *error = describe("cannot keep the backup", backupPath);
    return false;
}

// A problem the write gets round: to the caller's warning when it collects them, else to the log.
void warn(const WriteOptions& options, const std::string& text) {
    if (options.warning)
        *options.warning = text;
    else
        log("files: %s", text.c_str());
}

// Takes a leftover or planted file out of a temporary's way: a regular file there is what a killed
// write left, a folder, pipe or link is kept for a look. True when the name is free afterwards.
bool freeTemporaryName(const std::string& tmp, WriteGate* gate) {
    const mode_t kind = kindAt(tmp);
    if (kind == 0) return true;
    if (kind == S_IFREG) {
        pass(gate, "remove", tmp);
        if (::unlink(tmp.c_str()) == 0) return true;
    }
    std::string why;
    std::string aside = moveAside(tmp, &why, gate);
    if (aside.empty()) return false;
    log("files: %s blocked saving; moved it aside as %s", tmp.c_str(), aside.c_str());
    return true;
}

// Creates the temporary file for path: "<path>.tmp" when it can be had, else a fresh unique name,
// always a new file (never an old one truncated, never through a link). Returns the descriptor and
// puts the name in tmp; -1 with the reason in error.
int createTemporary(const std::string& path, std::string& tmp, std::string* error,
                    const WriteOptions& options) {
    WriteGate* gate = options.gate;
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    tmp = path + ".tmp";
    pass(gate, "create", tmp);
    int fd = ::open(tmp.c_str(), kFlags, 0644);
    if (fd >= 0 || errno != EEXIST) {
        if (fd < 0 && error) *error = describe("cannot create", tmp);
        return fd;
    }
    if (freeTemporaryName(tmp, gate)) {
        pass(gate, "create", tmp);
        fd = ::open(tmp.c_str(), kFlags, 0644);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0 && error) *error = describe("cannot create", tmp);
            return fd;
        }
    }
    const std::string blocked = tmp;
    const std::string base = tmp + "-" + std::to_string(::getpid()) + "-";
    for (int n = 1; n <= 100; ++n) {
        tmp = base + std::to_string(n);
        pass(gate, "create", tmp);
        fd = ::open(tmp.c_str(), kFlags, 0644);
        if (fd >= 0) {
            warn(options, blocked + " cannot be replaced; writing through " + tmp + " instead");
            return fd;
        }
        if (errno != EEXIST) break;
    }
    if (error) *error = describe("cannot create", tmp);
    return -1;
}

void removeTemporary(const std::string& tmp, WriteGate* gate) {
    pass(gate, "remove", tmp);
    ::unlink(tmp.c_str());
}

}  // namespace

FileRead readRegularFile(const std::string& path, size_t maxBytes) {
    FileRead out;
    auto bad = [&out](std::string why) {
        out.state = FileRead::State::Bad;
        out.reason = std::move(why);
        out.data.clear();
        return out;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return out;
        return bad(std::string("cannot be read: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int why = errno;
        ::close(fd);
        return bad(std::string("cannot be read: ") + std::strerror(why));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return bad(S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return bad("is larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(st.st_size) +
                   ")");
    }
    out.data.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int why = errno;
            ::close(fd);
            return bad(std::string("cannot be read: ") + std::strerror(why));
        }
        out.data.append(buf, static_cast<size_t>(n));
        // The file may grow while it is read; the bound holds all the same.
        if (out.data.size() > maxBytes) {
            ::close(fd);
            return bad("is larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    out.state = FileRead::State::Ok;
    return out;
}

std::string moveAside(const std::string& path, std::string* error, WriteGate* gate) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".corrupt-" + stamp;
    std::string aside = base;
    for (int n = 2; kindAt(aside) != 0; ++n) aside = base + "-" + std::to_string(n);
    pass(gate, "rename", path);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        if (error) *error = std::strerror(errno);
        return {};
    }
    return aside;
}

std::string retiredPath(const std::string& backupPath) {
    return backupPath + ".old";
}

std::vector<std::string> retiredFiles(const std::string& backupPath) {
    std::vector<std::string> found;
    const std::string retired = retiredPath(backupPath);
    const size_t slash = retired.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : retired.substr(0, slash + 1);
    const std::string name = retired.substr(folder.size());
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return found;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (entry == name || (entry.starts_with(name) && entry.substr(name.size()).starts_with('.')))
            found.push_back(folder + std::string(entry));
    }
    ::closedir(d);
    return found;
}

std::string parentDirectory(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool removeFile(const std::string& path, std::string* error, WriteGate* gate) {
    pass(gate, "remove", path);
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    if (error) *error = std::strerror(errno);
    return false;
}

bool makeDirectories(const std::string& dir, std::string* error, WriteGate* gate) {
    if (dir.empty()) {
        if (error) *error = "no folder named";
        return false;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        if (error) *error = dir + " is not a folder";
        return false;
    }
    std::string parent = parentDirectory(dir);
    if (parent != dir && parent != "." && !makeDirectories(parent, error, gate)) return false;
    pass(gate, "create folder", dir);
    if (::mkdir(dir.c_str(), 0755) == 0) return true;
    if (errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    if (error) *error = describe("cannot make", dir);
    return false;
}

bool writeFileAtomically(const std::string& path, const std::string& data, std::string* error,
                         const WriteOptions& options) {
    if (path.empty() || path.back() == '/') {
        if (error) *error = "no file name in '" + path + "'";
        return false;
    }
    WriteGate* gate = options.gate;
    // A folder in the file's place would refuse the rename.
    const mode_t pathKind = kindAt(path);
    if (pathKind == S_IFDIR && !clearBlocker(path, error, gate)) return false;
    std::string tmp;
    int fd = createTemporary(path, tmp, error, options);
    if (fd < 0) return false;
    pass(gate, "write", tmp);
    if (!writeAll(fd, data) || (options.sync == Sync::Now && ::fsync(fd) != 0)) {
        if (error) *error = describe("cannot write", tmp);
        ::close(fd);
        removeTemporary(tmp, gate);
        return false;
    }
    if (::close(fd) != 0) {
        if (error) *error = describe("cannot close", tmp);
        removeTemporary(tmp, gate);
        return false;
    }
    bool backedUp = false;
    if (!options.backupPath.empty()) {
        std::string why;
        backedUp = keepBackup(path, pathKind, options.backupPath, &why, options) && pathKind == S_IFREG;
        // The store itself still holds the last good state: replacing it at once loses nothing.
        if (!why.empty()) warn(options, why + "; replacing " + path + " without a new backup");
    }
    pass(gate, "rename", tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = describe("cannot rename", tmp);
        removeTemporary(tmp, gate);
        // The old contents go back under their own name too; the backup keeps them as well.
        if (backedUp) {
            pass(gate, "link", path);
            ::link(options.backupPath.c_str(), path.c_str());
        }
        return false;
    }
    if (options.sync == Sync::Now && !syncDirectory(parentDirectory(path))) {
        if (error) *error = describe("cannot sync the directory of", path);
        return false;
    }
    return true;
}

bool syncFileAndDirectory(const std::string& path, const std::string& dir, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A later write is between its renames: it queues its own sync once the file is back.
        if (errno == ENOENT) return true;
        if (error) *error = describe("cannot open", path);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced && error) *error = describe("cannot sync", path);
    ::close(fd);
    if (!synced) return false;
    if (!syncDirectory(dir)) {
        if (error) *error = describe("cannot sync the directory of", path);
        return false;
    }
    return true;
}

}  // namespace stage::detail
