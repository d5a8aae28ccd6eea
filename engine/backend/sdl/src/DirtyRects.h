#pragma once
// The parts of the output a frame must redraw, as a few rectangles: two that overlap, or whose union
// costs little more to draw than both, become one; far apart ones stay apart, so two small changes at
// opposite corners cost their own areas, not the picture between them.

#include <SDL.h>

#include <vector>

namespace stage::sdl {

class DirtyRects {
  public:
    // Adds r (ignored when empty), merging it with the rectangles it joins.
    void add(const SDL_Rect& r);
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    // The pixels the rectangles cover, overlaps counted once per rectangle (what drawing them costs).
    long long area() const;

    // What one more drawing pass costs, in pixels: below this a union is cheaper than two passes.
    static constexpr long long kPassCost = 64 * 64;
    // More rectangles than this are merged pairwise, cheapest union first.
    static constexpr size_t kMaxRects = 12;

  private:
    std::vector<SDL_Rect> rects_;
};

}  // namespace stage::sdl
