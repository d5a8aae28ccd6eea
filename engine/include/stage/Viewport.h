#pragma once
// Where the design area sits on the device's frame, and what fills the rest of the frame. The render
// view works it out each frame and hands it to the backend with the draw list; the backend draws the
// backdrop over the whole frame, then the draw list into the viewport's area, clipped to it.
//
// Two coordinate systems meet here. Frame pixels count from the frame's top-left corner with y down
// (a window's, a canvas's or a touch screen's own numbering). Design units count from the design
// area's bottom-left corner with y up (the game's numbering).

#include <optional>
#include <string>
#include <string_view>

#include "stage/Types.h"

namespace stage {

// What the spare bands beside or above and below the design area show: an image scaled to cover the
// whole frame (aspect kept, centred, the overflow cut off) over a plain colour.
struct Backdrop {
    std::string image;             // resolved file path; "" draws the colour alone
    Color4B colour{0, 0, 0, 255};  // beneath the image, and alone when it cannot be drawn
    bool operator==(const Backdrop&) const = default;
};

struct Viewport {
    Size frame;         // the device frame, pixels
    Rect area;          // the design area within the frame, pixels (origin: the area's top-left corner)
    Size design;        // design units the area shows: the game's visible size
    Backdrop backdrop;  // what the frame shows outside the area

    // Returns pixels per design unit across and up.
    float scaleX() const { return design.width > 0 ? area.size.width / design.width : 0; }
    float scaleY() const { return design.height > 0 ? area.size.height / design.height : 0; }
    // Tells whether the area leaves bands of the frame uncovered.
    bool hasBands() const;
    // Tells whether a frame pixel lies on the design area (edges included) rather than in a band.
    bool showsDesign(Vec2 pixel) const;
    // Maps a frame pixel to design units; a pixel in a band maps outside the design area.
    Vec2 toDesign(Vec2 pixel) const;
    // Maps a design point to frame pixels.
    Vec2 toPixels(Vec2 designPoint) const;
    bool operator==(const Viewport&) const = default;
};

// Returns the viewport that shows `design` as large as it fits into `frame`, centred, on whole
// pixels. A leftover of two pixels or half a percent of the frame's side is taken up by the area (a
// stretch of at most that much), so a device of nearly the design's shape, a 9:16 phone, shows no
// hairline bands.
Viewport fitViewport(Size frame, Size design);

// Returns the viewport whose area is the whole frame, showing `design` (no bands).
Viewport fillViewport(Size frame, Size design);

// Reads a frame size written WxH in whole pixels ("540x1170"), each side 1 to 16384; nothing for
// anything else.
std::optional<Size> parseFrameSize(std::string_view text);

}  // namespace stage
