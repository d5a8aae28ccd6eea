#pragma once
// The page's sound: SDL's device, with the browser's audio context suspended while nothing sounds.
// SDL mixes on the page's main thread (a script processor at 44.1 kHz), silence included, so an idle
// menu with the music off or paused would keep the page busy for nothing. After a moment of silence
// the context sleeps; the next track or effect, or the music resumed, wakes it before it plays.

#include "stage/Backend.h"

namespace web {

class PageAudio : public stage::AudioDevice {
  public:
    explicit PageAudio(stage::AudioDevice& device) : device_(device) {}

    void preloadMusic(const std::string& path) override { device_.preloadMusic(path); }
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override { device_.pauseMusic(); }
    void resumeMusic() override;
    void stopMusic() override { device_.stopMusic(); }
    bool isMusicPlaying() const override { return device_.isMusicPlaying(); }
    void preloadEffect(const std::string& path) override { device_.preloadEffect(path); }
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;

    // Called every frame and timer tick: lets the context sleep once nothing has sounded for a while.
    void settle(double nowMs);
    // Lets the context sleep at once (the page is hidden; its music would play for nobody).
    void sleep();
    // Wakes the context (a sound is asked for, or the page is shown again).
    void wake();

  private:
    stage::AudioDevice& device_;
    double silentSince_ = -1;  // ms; -1 while something sounds
};

}  // namespace web
