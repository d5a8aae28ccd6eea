#pragma once
// Background music and one-shot effects, by asset name, through the backend's audio device.

#include <string>

namespace stage {

class AudioDevice;

class AudioEngine {
public:
    explicit AudioEngine(AudioDevice& device) : device_(device) {}
    // Returns the running director's audio engine.
    static AudioEngine* getInstance();

    void preloadBackgroundMusic(const std::string& file);
    // Starts a track, replacing the one playing.
    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& currentMusic() const { return current_; }
    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);

private:
    AudioDevice& device_;
    std::string current_;
};

}  // namespace stage
