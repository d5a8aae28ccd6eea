/*
 * Turns the names callers give for music and effects into paths and passes them on to the audio
 * device. Names go through resolve before the device sees them, which gives the found path, or the
 * bare name when the lookup fails.
 */
#include "stage/AudioEngine.h"

#include "stage/Backend.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"

namespace stage {

std::string AudioEngine::resolve(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files ? files->fullPathForFilename(file) : std::string();
    if (!path.empty()) return path;
    // insert tells whether the name is new to the set, so a missing sound played over and over is
    // logged once.
    if (missing_.insert(file).second) log("audio: cannot find %s", file.c_str());
    return file;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    device_.preloadMusic(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    current_ = file;
    device_.playMusic(resolve(file), loop);
}

void AudioEngine::pauseBackgroundMusic() {
    device_.pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    device_.resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    current_.clear();
    device_.stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return device_.isMusicPlaying();
}

void AudioEngine::preloadEffect(const std::string& file) {
    device_.preloadEffect(resolve(file));
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    return device_.playEffect(resolve(file), loop, pitch, pan, gain);
}

}  // namespace stage
