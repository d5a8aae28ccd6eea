#pragma once
// Drawing without a window: SDL's software renderer into a surface, saved as PNG (driver snapshots,
// screen tests, benchmarks).

#include <memory>
#include <string>

#include "stage/DrawList.h"
#include "stage/Types.h"
#include "stage/Viewport.h"

namespace stage::sdl {

class Offscreen {
  public:
    // Makes a canvas of width × height pixels; check ok() before use.
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // Tells whether the canvas and its renderer exist.
    bool ok() const;
    int width() const;
    int height() const;
    // Draws frame as a device of the canvas's size shows it: backdrop in the bands, the design area
    // in view.area (view.frame is the canvas's size in the view's pixels).
    void render(const DrawList& frame, const Viewport& view);
    // Draws frame so that the visible design area fills the canvas (y up, origin bottom-left).
    void render(const DrawList& frame, Size visible);
    // Draws frame over previous, the frame rendered last with the same view, redrawing only what
    // changed (as the window does); the picture equals render(frame, view). Returns the pixels
    // redrawn (the whole canvas when the change was drawn whole).
    long long renderChanges(const DrawList& previous, const DrawList& frame, const Viewport& view);
    // Returns the pixel at (x, y), counted from the top-left corner.
    Color4B pixel(int x, int y) const;
    // Writes the canvas as a PNG file; false (and a log line) on failure.
    bool savePng(const std::string& file) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Renders frame at the view's frame size, bands included, and writes it as a PNG; false (and a log
// line) on failure.
bool writeSnapshot(const DrawList& frame, const Viewport& view, const std::string& file);

}  // namespace stage::sdl
