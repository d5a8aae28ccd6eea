/*
 * Gathers the changed parts of a frame into at most kMaxRects rectangles, none overlapping
 * another. An added rectangle first swallows the stored ones that overlap it or are cheap to join,
 * then goes on the list. A list grown too long gives up its best pair for one union, which is
 * added afresh.
 */
#include "DirtyRects.h"

#include <limits>

namespace stage::sdl {

namespace {

long long areaOf(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// What merging a and b saves (negative: what it costs more), in pixels drawn.
long long saving(const SDL_Rect& a, const SDL_Rect& b) {
    // Two 10×10 squares at x 0 and x 100 on one row give 100 + 100 + 4096 - 1100 = 3196, so one
    // pass over the gap is cheaper than two.
    return areaOf(a) + areaOf(b) + DirtyRects::kPassCost - areaOf(unionOf(a, b));
}

}  // namespace

void DirtyRects::add(const SDL_Rect& r) {
    if (SDL_RectEmpty(&r)) return;
    SDL_Rect grown = r;
    // A merged rectangle may now join others: look again until none does.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (!SDL_HasIntersection(&grown, &rects_[i]) && saving(grown, rects_[i]) < 0) continue;
            grown = unionOf(grown, rects_[i]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    rects_.push_back(grown);
    if (rects_.size() <= kMaxRects) return;
    size_t bestI = 0, bestJ = 1;
    long long best = std::numeric_limits<long long>::min();
    for (size_t i = 0; i < rects_.size(); ++i)
        for (size_t j = i + 1; j < rects_.size(); ++j)
            if (const long long s = saving(rects_[i], rects_[j]); s > best) best = s, bestI = i, bestJ = j;
    const SDL_Rect u = unionOf(rects_[bestI], rects_[bestJ]);
    // bestJ is the larger index, so erasing it first keeps bestI valid. Thirteen rectangles drop
    // to eleven before the union is added, so the nested call cannot exceed the limit again.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestJ));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestI));
    add(u);
}

long long DirtyRects::area() const {
    long long sum = 0;
    for (const SDL_Rect& r : rects_) sum += areaOf(r);
    return sum;
}

}  // namespace stage::sdl
