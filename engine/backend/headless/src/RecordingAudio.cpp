// Audio that plays nothing and records every request, for tests and the driver.
#include <utility>

#include "stage/headless/HeadlessBackend.h"

namespace stage::headless {

void RecordingAudio::preloadMusic(const std::string& path) {
    requests_.push_back({path, "preload-music"});
}

void RecordingAudio::playMusic(const std::string& path, bool loop) {
    requests_.push_back({path, "music", loop});
    music_ = path;
    playing_ = true;
}

void RecordingAudio::pauseMusic() {
    // music_ outlives a pause and a stop, so a later resume request can still name the track.
    requests_.push_back({music_, "pause"});
    playing_ = false;
}

// Before the first playMusic, music_ is empty: the request is recorded with an empty file and
// nothing counts as playing.
void RecordingAudio::resumeMusic() {
    requests_.push_back({music_, "resume"});
    playing_ = !music_.empty();
}

void RecordingAudio::stopMusic() {
    requests_.push_back({music_, "stop"});
    playing_ = false;
}

void RecordingAudio::preloadEffect(const std::string& path) {
    requests_.push_back({path, "preload-effect"});
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    requests_.push_back({path, "effect", loop, pitch, pan, gain});
    // Ids count up from 1, one for each effect played; preloading uses none.
    return nextId_++;
}

std::vector<AudioRequest> RecordingAudio::takeRequests() {
    // The exchange leaves an empty list behind, while the music state and the next id carry on.
    return std::exchange(requests_, {});
}

}  // namespace stage::headless
