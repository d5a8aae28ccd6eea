#pragma once
// The SDL backend of the page, counting the frames it draws so that the frame loop knows when the
// picture stands still.

#include "stage/sdl/SdlBackend.h"

namespace web {

class PageBackend : public stage::sdl::SdlBackend {
  public:
    void present(const stage::DrawList& frame, const stage::Viewport& view) override {
        ++drawn_;
        SdlBackend::present(frame, view);
    }
    unsigned long framesDrawn() const { return drawn_; }

  private:
    unsigned long drawn_ = 0;
};

}  // namespace web
