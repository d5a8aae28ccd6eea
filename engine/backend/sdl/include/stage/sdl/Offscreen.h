#pragma once
// Drawing without a window: SDL's software renderer into a surface, saved as PNG (driver snapshots,
// screen tests, benchmarks).

#include <memory>
#include <string>

#include "stage/DrawList.h"
#include "stage/Types.h"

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
    // Draws frame so that the visible design area fills the canvas (y up, origin bottom-left).
    void render(const DrawList& frame, Size visible);
    // Returns the pixel at (x, y), counted from the top-left corner.
    Color4B pixel(int x, int y) const;
    // Writes the canvas as a PNG file; false (and a log line) on failure.
    bool savePng(const std::string& file) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Returns the snapshot pixel size of a visible design area: 1136 pixels high, width in proportion.
Size snapshotPixels(Size visible);

// Renders frame at snapshot size and writes it as a PNG; false (and a log line) on failure.
bool writeSnapshot(const DrawList& frame, Size visible, const std::string& file);

}  // namespace stage::sdl
