#pragma once
// The desktop backend: a resizable SDL window drawn through SDL_Renderer, fonts through SDL_ttf and
// fontconfig, images through SDL_image, sound through SDL_mixer.

#include <map>
#include <memory>
#include <string>

#include "stage/Backend.h"
#include "stage/sdl/SdlAudio.h"

struct SDL_Window;
struct SDL_Renderer;

namespace stage::sdl {

class FontLibrary;
class Rasteriser;

class SdlBackend : public Backend {
  public:
    SdlBackend();
    ~SdlBackend() override;

    // Tells whether SDL's video started (the window opens on openView).
    bool ok() const { return video_; }

    std::optional<Size> imageSize(const std::string& path) override;
    Size measureText(const std::string& text, const std::string& font, float size) override;
    bool openView(const std::string& title, Size frameSize) override;
    bool hasNativeView() const override { return false; }
    Size frameSize() const override;
    void present(const DrawList& frame, const Viewport& view) override;
    AudioDevice& audio() override { return *audio_; }

    SDL_Window* window() const { return window_; }
    // Keeps the window's shape as the user resizes it: the aspect of its size when this is turned on.
    void setKeepAspect(bool on);
    // Returns the size a resize from `before` to `asked` settles at: as asked, or with the kept
    // aspect, the side that changed more leading.
    Size settleResize(Size before, Size asked) const;
    // Writes the next presented frame of the window as a PNG (a log line on failure).
    void requestScreenshot(const std::string& file) { screenshot_ = file; }
    // Forgets the picture on the window (uncovered, resized): the next frame is drawn whole.
    void forgetPicture() { drawn_ = false; }

  private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Size requested_;
    bool keepAspect_ = false;
    float aspect_ = 0;  // width / height kept while keepAspect_
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<Rasteriser> rasteriser_;
    std::unique_ptr<SdlAudio> audio_;
    std::map<std::string, std::optional<Size>> imageSizes_;
    std::string screenshot_;
    // The frame on the window, for drawing only what changes (software renderer only: its picture
    // stays on the window surface between frames).
    bool partial_ = false;
    bool drawn_ = false;
    DrawList last_;
    Viewport lastView_;

    void writeScreenshot();
};

}  // namespace stage::sdl
