// Minimal stand-ins so the core links; the services work replaces this file.
#include "stage/AudioEngine.h"
#include "stage/Backend.h"
#include "stage/FileUtils.h"
#include "stage/UserDefault.h"

namespace stage {

void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }
void FileUtils::addSearchPath(const std::string& path, bool front) {
    // Order is priority: a directory put in front is tried before those already there.
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
}
// Tries each directory in order, then the name as given, and returns the first that exists or an
// empty string. With paths a and b, x.png is looked up as a/x.png, b/x.png and x.png.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    for (const auto& dir : searchPaths_) {
        std::string p = dir + "/" + name;
        if (isFileExist(p)) return p;
    }
    return isFileExist(name) ? name : std::string();
}
void FileUtils::setWritablePath(const std::string& dir) { writable_ = dir; }
std::string FileUtils::getWritablePath() const { return writable_; }
// Existing here means that the file can be opened for reading. The probe reads the whole file, so
// a lookup through many directories pays for the contents of the one it finds.
bool FileUtils::isFileExist(const std::string& path) const { return getStringFromFile(path).has_value(); }
bool FileUtils::removeFile(const std::string&) { return true; }
// nullopt means that the file did not open; an empty file gives an empty string, and so counts as
// existing.
std::optional<std::string> FileUtils::getStringFromFile(const std::string& path) const {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string s;
    // Size of one read, not a limit: a 5000-byte file typically arrives as 4096 bytes and then
    // 904.
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}
bool FileUtils::writeStringToFile(const std::string&, const std::string&) { return false; }
bool FileUtils::writeValueMapToFile(const ValueMap&, const std::string&) { return false; }
ValueMap FileUtils::getValueMapFromFile(const std::string&) const { return {}; }

UserDefault::UserDefault(std::string file) : file_(std::move(file)) {}
// The default stands in for a missing key only. A value of another kind goes through asInt, so a
// stored string reads as 0, not as def.
int UserDefault::getIntegerForKey(const std::string& key, int def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second.asInt();
}
// A stored integer counts as true unless it is 0.
bool UserDefault::getBoolForKey(const std::string& key, bool def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second.asBool();
}
// A number stored under key gives an empty string, since asString converts nothing.
std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second.asString();
}
// Creates the key or replaces its value, whatever kind it held before.
void UserDefault::setIntegerForKey(const std::string& key, int v) { values_[key] = v; }
void UserDefault::setBoolForKey(const std::string& key, bool v) { values_[key] = v; }
void UserDefault::setStringForKey(const std::string& key, const std::string& v) { values_[key] = v; }
bool UserDefault::hasKey(const std::string& key) const { return values_.count(key) != 0; }
void UserDefault::deleteValueForKey(const std::string& key) { values_.erase(key); }
bool UserDefault::flush() { return true; }

void AudioEngine::preloadBackgroundMusic(const std::string& file) { device_.preloadMusic(file); }
void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Set on play only; preloading, pausing and stopping leave the name as it is.
    current_ = file;
    device_.playMusic(file, loop);
}
void AudioEngine::pauseBackgroundMusic() { device_.pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { device_.resumeMusic(); }
void AudioEngine::stopBackgroundMusic() { device_.stopMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return device_.isMusicPlaying(); }
void AudioEngine::preloadEffect(const std::string& file) { device_.preloadEffect(file); }
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    return device_.playEffect(file, loop, pitch, pan, gain);
}

}  // namespace stage
