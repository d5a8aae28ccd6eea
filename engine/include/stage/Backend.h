#pragma once
// The machine behind the engine: video, text measuring, images and audio. Headless and SDL implement it.

#include <memory>
#include <optional>
#include <string>

#include "stage/DrawList.h"
#include "stage/Types.h"
#include "stage/Viewport.h"

namespace stage {

// Sound output; the headless one records every request.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    // Plays a one-shot (or looping) effect; returns an id (0 when nothing plays).
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Returns the pixel size of an image file, or nothing when it cannot be read.
    virtual std::optional<Size> imageSize(const std::string& path) = 0;
    // Returns the size of a line of text in design units.
    virtual Size measureText(const std::string& text, const std::string& font, float size) = 0;
    // Opens (or resizes) the window to a frame of that many pixels; headless backends just remember
    // the frame size.
    virtual bool openView(const std::string& title, Size frameSize) = 0;
    // Tells whether the platform already has a render view (a phone, the headless driver).
    virtual bool hasNativeView() const = 0;
    // Returns the device frame in pixels (a window's current size).
    virtual Size frameSize() const = 0;
    // Draws one frame: the backdrop over the whole frame, then the draw list mapped from design units
    // into view.area and clipped to it.
    virtual void present(const DrawList& frame, const Viewport& view) = 0;
    virtual AudioDevice& audio() = 0;
};

}  // namespace stage
