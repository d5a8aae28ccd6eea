#pragma once
// The page's SDL backend. It lives as long as the page, so that a game that ends (and starts again at
// the title) leaves SDL's window, sound and input as they are: each run of the game gets a Borrowed
// backend that passes every call on. It counts the frames it draws, so that the frame loop knows when
// the picture stands still, and its sound lets the browser's audio context sleep through silence.

#include "PageAudio.h"
#include "stage/sdl/SdlBackend.h"

namespace web {

class PageBackend : public stage::sdl::SdlBackend {
  public:
    void present(const stage::DrawList& frame, const stage::Viewport& view) override {
        ++drawn_;
        SdlBackend::present(frame, view);
    }
    unsigned long framesDrawn() const { return drawn_; }
    PageAudio& audio() override { return audio_; }

  private:
    unsigned long drawn_ = 0;
    PageAudio audio_{SdlBackend::audio()};
};

// The page's backend as one run of the game sees it.
class Borrowed : public stage::Backend {
  public:
    explicit Borrowed(PageBackend& backend) : backend_(backend) {}
    std::optional<stage::Size> imageSize(const std::string& path) override {
        return backend_.imageSize(path);
    }
    stage::Size measureText(const std::string& text, const std::string& font, float size) override {
        return backend_.measureText(text, font, size);
    }
    bool openView(const std::string& title, stage::Size frameSize) override {
        return backend_.openView(title, frameSize);
    }
    bool hasNativeView() const override { return backend_.hasNativeView(); }
    stage::Size frameSize() const override { return backend_.frameSize(); }
    void present(const stage::DrawList& frame, const stage::Viewport& view) override {
        backend_.present(frame, view);
    }
    stage::AudioDevice& audio() override { return backend_.audio(); }

  private:
    PageBackend& backend_;
};

}  // namespace web
