#pragma once
// Background music and one-shot effects, by asset name, through the backend's audio device. The
// device is given the file's full path from the asset search (the name itself when it is nowhere,
// with one log line per missing name).

#include <set>
#include <string>

namespace stage {

class AudioDevice;

class AudioEngine {
  public:
    explicit AudioEngine(AudioDevice& device) : device_(device) {}
    // Returns the running director's audio engine (null when no director exists).
    static AudioEngine* getInstance();

    void preloadBackgroundMusic(const std::string& file);
    // Starts a track, replacing the one playing.
    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Stops the track; no track is current afterwards.
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Returns the asset name of the track last started ("" after stop).
    const std::string& currentMusic() const { return current_; }
    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);

  private:
    std::string resolve(const std::string& file);
    AudioDevice& device_;
    std::string current_;
    std::set<std::string> missing_;
};

}  // namespace stage
