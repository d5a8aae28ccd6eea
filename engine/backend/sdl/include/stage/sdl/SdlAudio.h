#pragma once
// Music and effects through SDL_mixer. Without an audio device it logs once and stays silent while
// keeping the music state, so the game behaves the same.

#include <set>
#include <string>
#include <unordered_map>

#include "stage/Backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stage::sdl {

class SdlAudio : public AudioDevice {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Tells whether a device is open (false: silent).
    bool hasDevice() const { return open_; }

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;

  private:
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    template <class Sound, class Load>
    Sound* cached(std::unordered_map<std::string, Sound*>& cache, const std::string& path, Load load,
                  const char* what);
    void reportOnce(const std::string& path, const char* what);

    bool subsystem_ = false;
    bool open_ = false;
    bool playing_ = false;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reported_;
};

}  // namespace stage::sdl
