#pragma once
// The page's sound: SDL's device, with the browser's audio context suspended while nothing sounds.
// SDL mixes on the page's main thread (a script processor at 44.1 kHz), silence included, so an idle
// menu with the music off or paused would keep the page busy for nothing. After a moment of silence
// the context sleeps; the next track or effect, or the music resumed, wakes it before it plays.
// The music tracks arrive after the page's first frame: a track asked for before then is held
// (paused, resumed or stopped as asked) and starts when it arrives.

#include <optional>
#include <string>

#include "stage/Backend.h"

namespace web {

class PageAudio : public stage::AudioDevice {
  public:
    explicit PageAudio(stage::AudioDevice& device) : device_(device) {}

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void preloadEffect(const std::string& path) override { device_.preloadEffect(path); }
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;

    // Called every frame and timer tick: lets the context sleep once nothing has sounded for a while.
    void settle(double nowMs);
    // Lets the context sleep at once (the page is hidden; its music would play for nobody).
    void sleep();
    // Wakes the context (a sound is asked for, or the page is shown again).
    void wake();
    // The music tracks are there: the one held starts.
    void musicArrived();

  private:
    struct HeldTrack {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    stage::AudioDevice& device_;
    std::optional<HeldTrack> held_;
    double silentSince_ = -1;  // ms; -1 while something sounds
};

}  // namespace web
