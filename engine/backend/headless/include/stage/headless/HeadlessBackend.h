#pragma once
// The headless backend: a device frame of the size the host names, image sizes read from PNG
// headers, estimated text sizes, recorded audio and the last drawn frame kept for inspection.

#include <map>
#include <string>
#include <vector>

#include "stage/Backend.h"
#include "stage/PngSize.h"

namespace stage::headless {

struct AudioRequest {
    std::string file;
    std::string kind;  // "effect", "music", "preload-effect", "preload-music", "pause", "resume", "stop"
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
};

class RecordingAudio : public AudioDevice {
  public:
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return playing_; }
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;

    // Returns the requests since the last take and forgets them.
    std::vector<AudioRequest> takeRequests();
    const std::vector<AudioRequest>& requests() const { return requests_; }
    const std::string& currentMusic() const { return music_; }

  private:
    std::vector<AudioRequest> requests_;
    std::string music_;
    bool playing_ = false;
    unsigned nextId_ = 1;
};

class HeadlessBackend : public Backend {
  public:
    // frame: the device frame in pixels, as the host names it.
    explicit HeadlessBackend(Size frame) : frame_(frame) {}
    std::optional<Size> imageSize(const std::string& path) override;
    Size measureText(const std::string& text, const std::string& font, float size) override;
    bool openView(const std::string& title, Size frameSize) override;
    bool hasNativeView() const override { return true; }
    Size frameSize() const override { return frame_; }
    void present(const DrawList& frame, const Viewport& view) override;
    AudioDevice& audio() override { return audio_; }

    RecordingAudio& recorder() { return audio_; }
    const DrawList& lastFrame() const { return last_; }
    // The viewport of the last drawn frame (nothing drawn yet: an empty one).
    const Viewport& lastViewport() const { return lastView_; }
    Size lastVisibleSize() const { return lastView_.design; }

  private:
    Size frame_;
    RecordingAudio audio_;
    DrawList last_;
    Viewport lastView_;
    // Sizes of the images read so far, by full path (as the SDL backend keeps them).
    std::map<std::string, Size> imageSizes_;
};

// The engine's PNG header reader, by its old name here.
using stage::pngSizeFromHeader;
using stage::readPngSize;

}  // namespace stage::headless
