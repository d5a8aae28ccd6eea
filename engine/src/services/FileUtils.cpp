/*
 * Finds files by relative name in an ordered list of folders, reads them whole up to a size limit,
 * and replaces or removes them. Lookups remember their hits in found_, so whatever can change an
 * answer here (folders, language, a write, a removal) empties it first. Writes and removals pass
 * the one gate_, and a write returns once the new file is in place, leaving the disk sync to
 * syncs_; waitForSyncs waits for that part.
 */
#include "stage/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "AtomicFile.h"
#include "SyncWriter.h"
#include "WriteGate.h"
#include "stage/Log.h"

namespace stage {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when a relative name would climb out of the directory it is looked up in.
bool climbsOut(const std::string& name) {
    // Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b/c"
    // passes because no part is exactly "..".
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// An empty folder stays empty; a slash added to it would turn it into the root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Relative folders are taken from the working directory once, so that every path handed out is
// absolute and reads the same file wherever it is used.
std::string absoluteFolder(const std::string& dir) {
    if (dir.empty() || dir.front() == '/') return dir;
    // With an error code the call reports failure instead of throwing, and the folder is then kept
    // relative as given.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(dir, ec);
    return ec ? dir : full.lexically_normal().string();
}

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

}  // namespace

FileUtils::FileUtils()
    : gate_(std::make_unique<detail::WriteGate>(detail::WriteGate::killAtFromEnvironment())) {}

FileUtils::~FileUtils() = default;

void FileUtils::waitForSyncs() {
    // The writer is made by the first successful write, so before that there is nothing to wait
    // for.
    if (syncs_) syncs_->wait();
}

long FileUtils::writeChangesCounted() const {
    return gate_->passed();
}

void FileUtils::continueWriteCount(long counted) {
    gate_->continueFrom(counted);
}

std::string FileUtils::userDataFolder(const std::string& appName) {
    // A relative XDG_DATA_HOME is passed over in favour of HOME. With "/data" and the name "game"
    // the result is "/data/game/".
    if (std::string xdg = envOr("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return withSlash(withSlash(xdg) + appName);
    if (std::string home = envOr("HOME"); !home.empty())
        return withSlash(withSlash(absoluteFolder(home)) + ".local/share/" + appName);
    return {};
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    found_.clear();
    searchPaths_.clear();
    for (const auto& path : paths) searchPaths_.push_back(absoluteFolder(path));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    found_.clear();
    if (front)
        searchPaths_.insert(searchPaths_.begin(), absoluteFolder(path));
    else
        searchPaths_.push_back(absoluteFolder(path));
}

void FileUtils::setLanguage(const std::string& language) {
    // The language becomes a folder name below "lang/", so it must not lead elsewhere. A refused
    // one leaves the previous language in force.
    if (language.find('/') != std::string::npos || language.find("..") != std::string::npos) {
        log("files: refusing the language '%s'", language.c_str());
        return;
    }
    found_.clear();
    language_ = language;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    if (climbsOut(name)) {
        log("files: refusing '%s': it leaves the asset folders", name.c_str());
        return {};
    }
    // Sprites ask for the same few images again and again; a stat per sprite is most of their cost.
    if (auto it = found_.find(name); it != found_.end()) return it->second;
    // Folder order outranks language: with folders A and B and language "de", the order is
    // A/lang/de, A, B/lang/de, B, so a plain file in A hides a translated one in B.
    for (const auto& dir : searchPaths_) {
        if (!language_.empty()) {
            std::string path = withSlash(dir) + "lang/" + language_ + "/" + name;
            if (isRegularFile(path)) return found_[name] = path;
        }
        std::string path = withSlash(dir) + name;
        if (isRegularFile(path)) return found_[name] = path;
    }
    // Misses are not remembered, so a file that appears later is found by the next call.
    return {};
}

SharedString FileUtils::sharedPath(const std::string& fullPath) const {
    // One lookup serves both cases: try_emplace leaves an existing entry alone and otherwise adds
    // an empty one, which is filled in below.
    auto [it, added] = shared_.try_emplace(fullPath);
    if (added) it->second = SharedString(fullPath);
    return it->second;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = withSlash(absoluteFolder(dir));
}

std::string FileUtils::getWritablePath() const {
    // "." under /work becomes "/work/." and then "/work/" in normal form, so withSlash has nothing
    // to add.
    if (writable_.empty()) writable_ = withSlash(absoluteFolder("."));
    std::string problem;
    if (detail::makeDirectories(writable_.substr(0, writable_.size() - 1), &problem, gate_.get())) {
        // Forgetting the problem after a success lets the same trouble be logged again if it
        // returns.
        writableProblem_.clear();
    } else if (problem != writableProblem_) {
        // Every save asks for the folder; the same trouble is worth one line, not one per save.
        log("files: cannot create the data folder %s: %s", writable_.c_str(), problem.c_str());
        writableProblem_ = problem;
    }
    // The path is returned even when the folder could not be made, so the failure shows up in the
    // caller's write.
    return writable_;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    if (path.front() == '/') return isRegularFile(path);
    return !fullPathForFilename(path).empty();
}

bool FileUtils::removeFile(const std::string& path) {
    if (path.empty()) return false;
    found_.clear();
    std::string error;
    if (detail::removeFile(path, &error, gate_.get())) return true;
    log("files: cannot remove %s: %s", path.c_str(), error.c_str());
    return false;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& path) const {
    std::string full = path.empty() || path.front() == '/' ? path : fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    detail::FileRead read = detail::readRegularFile(full, kMaxReadBytes);
    // A missing file is left to the caller to report; a file that is there but unusable gets its
    // reason logged here.
    if (read.state == detail::FileRead::State::Bad) log("files: %s %s", full.c_str(), read.reason.c_str());
    if (read.state != detail::FileRead::State::Ok) return std::nullopt;
    return std::move(read.data);
}

bool FileUtils::isSmallRegularFile(const std::string& path, size_t maxBytes, std::string* why) {
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer. The checks then use the
    // open descriptor, so type and size belong to the same file even if the path is replaced
    // meanwhile.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    const bool stated = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!stated || !S_ISREG(st.st_mode)) {
        if (why) *why = "not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        if (why) *why = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) {
    // A new file can come before a remembered hit: if "x" was found in the second folder, writing
    // it into the first changes the answer.
    found_.clear();
    std::string error;
    detail::WriteOptions options;
    options.gate = gate_.get();
    options.sync = detail::Sync::Later;
    if (!detail::writeFileAtomically(path, data, &error, options)) {
        log("files: cannot write %s: %s", path.c_str(), error.c_str());
        return false;
    }
    if (!syncs_) syncs_ = std::make_unique<detail::SyncWriter>(gate_.get());
    // Queued only after the replacement succeeded, so true means the file is in place, not that it
    // has reached the disk.
    syncs_->sync(path);
    return true;
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& path) {
    return writeStringToFile(plist::write(dict), path);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& path) const {
    std::optional<std::string> text = getStringFromFile(path);
    // Missing, unreadable and malformed files give the same empty map as an empty list does; only
    // the log tells them apart.
    if (!text) {
        log("files: cannot read the property list %s", path.c_str());
        return {};
    }
    std::string error;
    std::optional<ValueMap> dict = plist::read(*text, &error);
    if (!dict) {
        log("files: %s is not a usable property list: %s", path.c_str(), error.c_str());
        return {};
    }
    return std::move(*dict);
}

}  // namespace stage
