/*
 * Draws lists of commands on small canvases and reads the pixels back, comparing them with colours
 * worked out by hand from the design coordinates. The first tests cover placement, colour and
 * text, the next ones the viewport with its bands and backdrop, and the last ones partial redraws
 * and the resampling of images. Design y grows upwards while pixel rows count from the top, so
 * most expected positions are flipped by hand. A partial redraw needs a canvas that already shows
 * the earlier frame, so those tests call render before renderChanges. titleFrame and hubFrame
 * build pairs of frames that differ in a known way.
 */
#include "stage/sdl/Offscreen.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "Fixtures.h"
#include "stage/Log.h"
#include "support/ScratchDir.h"

using stage::Color4B;
using stage::DrawCommand;
using stage::DrawList;
using stage::sdl::Offscreen;

namespace {

::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 3) {
    // The channels become ints here, so a difference may go below zero before abs takes its size.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    // Alpha is not compared: a pixel of the right colour passes whatever its alpha is.
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want (" << int(want.r)
               << "," << int(want.g) << "," << int(want.b) << ")";
    return ::testing::AssertionSuccess();
}

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// Wraps a single command in a list, for the tests where the order of drawing plays no part.
DrawList one(DrawCommand cmd) {
    DrawList list;
    list.add(std::move(cmd));
    return list;
}

}  // namespace

TEST(Offscreen, DrawsAnImageWhereItsTransformPutsItWithYGrowingUpwards) {
    Offscreen canvas(64, 64);
    ASSERT_TRUE(canvas.ok());
    canvas.render(one(fixtures::image(fixtures::quadrants(), 20, 20, fixtures::translate(10, 30))), {64, 64});
    // Design y 30..50 is pixel rows 14..34 counted from the top.
    EXPECT_TRUE(near(canvas.pixel(15, 19), kRed));
    // Each probe is the middle of a 10 × 10 quadrant. Green's middle is node (15, 15), so design
    // (25, 45) and row 64 - 45 = 19.
    EXPECT_TRUE(near(canvas.pixel(25, 19), kGreen));
    EXPECT_TRUE(near(canvas.pixel(15, 29), kBlue));
    EXPECT_TRUE(near(canvas.pixel(25, 29), kWhite));
    EXPECT_TRUE(near(canvas.pixel(5, 5), kBlack));
    // Row 40 is about design y 24, below the image's lower edge at 30.
    EXPECT_TRUE(near(canvas.pixel(15, 40), kBlack));
}

TEST(Offscreen, ScalesTheVisibleHeightToTheCanvasHeight) {
    Offscreen canvas(32, 64);
    DrawCommand rect;
    rect.kind = DrawCommand::Kind::Rect;
    rect.size = {4, 4};
    rect.world = fixtures::translate(2, 2);
    rect.color = kRed;
    canvas.render(one(rect), {16, 32});
    // Two pixels per design unit: x 4..12, rows 52..60.
    EXPECT_TRUE(near(canvas.pixel(8, 56), kRed));
    EXPECT_TRUE(near(canvas.pixel(5, 53), kRed));
    // Pixel x 2 is design x 1, left of the rectangle's edge at 2; in the next line row 50 is
    // design y 7, above its top at 6.
    EXPECT_TRUE(near(canvas.pixel(2, 56), kBlack));
    EXPECT_TRUE(near(canvas.pixel(8, 50), kBlack));
}

TEST(Offscreen, MirrorsAFlippedImage) {
    Offscreen canvas(64, 64);
    auto cmd = fixtures::image(fixtures::quadrants(), 20, 20, fixtures::translate(10, 30));
    // The transform stays as in the first test, so the image must cover the same pixels with its
    // left and right columns exchanged.
    cmd.flippedX = true;
    canvas.render(one(cmd), {64, 64});
    EXPECT_TRUE(near(canvas.pixel(15, 19), kGreen));
    EXPECT_TRUE(near(canvas.pixel(25, 19), kRed));
    EXPECT_TRUE(near(canvas.pixel(15, 29), kWhite));
}

TEST(Offscreen, TurnsAnImageClockwiseWithItsRotation) {
    Offscreen canvas(64, 64);
    // 90 degrees clockwise on screen about (20, 44): x' = 20 + y, y' = 44 - x.
    stage::Affine turned{0, -1, 1, 0, 20, 44};
    // The transform's six numbers a, b, c, d, tx, ty mean x' = a x + c y + tx and y' = b x + d y +
    // ty. Red's middle, node (5, 15), goes to design (20 + 15, 44 - 5) = (35, 39), which is row
    // 25.
    canvas.render(one(fixtures::image(fixtures::quadrants(), 20, 20, turned)), {64, 64});
    // The image covers design x 20..40, y 24..44: pixel rows 20..40.
    EXPECT_TRUE(near(canvas.pixel(25, 25), kBlue));   // top-left on screen: was bottom-left
    EXPECT_TRUE(near(canvas.pixel(35, 25), kRed));    // top-right: was top-left
    EXPECT_TRUE(near(canvas.pixel(35, 35), kGreen));  // bottom-right: was top-right
    EXPECT_TRUE(near(canvas.pixel(25, 35), kWhite));
}

TEST(Offscreen, ShearsAnImageWhenItsTransformDoes) {
    Offscreen canvas(64, 64);
    // x' = x + 0.5 y + 10, y' = y + 20: a parallelogram leaning right.
    stage::Affine sheared{1, 0, 0.5f, 1, 10, 20};
    canvas.render(one(fixtures::image(fixtures::quadrants(), 20, 20, sheared)), {64, 64});
    // Node (5, 15) goes to x = 5 + 7.5 + 10 = 22.5 and y = 35, which is row 29.
    EXPECT_TRUE(near(canvas.pixel(22, 29), kRed));    // node (5, 15)
    EXPECT_TRUE(near(canvas.pixel(17, 39), kBlue));   // node (5, 5)
    EXPECT_TRUE(near(canvas.pixel(27, 39), kWhite));  // node (15, 5)
    // At this row the left edge has moved to about x 18.75, though the image's bounding box begins
    // at x 10. Filling the box instead of the parallelogram would fail here.
    EXPECT_TRUE(near(canvas.pixel(11, 26), kBlack));  // left of the leaning edge
}

TEST(Offscreen, AppliesOpacityAndTint) {
    struct Case {
        float opacity;
        Color4B tint;
        Color4B want;
    };
    // Over black, a white image should give tint × tint alpha × opacity in each channel. An alpha
    // of 64 at full opacity gives 64, and blue at opacity 0.5 gives 127.5, taken as 128.
    const Case cases[] = {
        {1.0f, kWhite, kWhite},
        {0.5f, kWhite, {128, 128, 128, 255}},
        {0.0f, kWhite, kBlack},
        {1.0f, {255, 0, 0, 255}, kRed},
        {1.0f, {255, 255, 255, 64}, {64, 64, 64, 255}},
        {0.5f, {0, 0, 255, 255}, {0, 0, 128, 255}},
    };
    // The cases share one canvas, so each render has to start from the clear colour: the case at
    // opacity 0 wants black right after one that left grey.
    Offscreen canvas(16, 16);
    const std::string path = fixtures::white();
    for (const Case& c : cases) {
        auto cmd = fixtures::image(path, 16, 16, fixtures::translate(0, 0));
        cmd.opacity = c.opacity;
        cmd.color = c.tint;
        canvas.render(one(cmd), {16, 16});
        EXPECT_TRUE(near(canvas.pixel(8, 8), c.want)) << "opacity " << c.opacity;
    }
}

TEST(Offscreen, DrawsLaterCommandsOverEarlierOnes) {
    Offscreen canvas(16, 16);
    DrawList list;
    list.add(fixtures::image(fixtures::quadrants(), 16, 16, fixtures::translate(0, 0)));
    DrawCommand rect;
    rect.kind = DrawCommand::Kind::Rect;
    rect.size = {8, 8};
    rect.color = {0, 0, 0, 255};
    // The rectangle is 8 × 8 in the lower left corner, rows 8 to 15, exactly over the blue
    // quadrant. Drawn in the other order, the image would hide it.
    list.add(rect);
    canvas.render(list, {16, 16});
    EXPECT_TRUE(near(canvas.pixel(4, 12), kBlack));  // bottom-left covered
    EXPECT_TRUE(near(canvas.pixel(12, 12), kWhite));
    EXPECT_TRUE(near(canvas.pixel(4, 4), kRed));
}

TEST(Offscreen, DrawsAPlaceholderAndLogsOnceForAnImageItCannotLoad) {
    const stage::testing::ScratchDir scratch;
    const std::string broken = scratch / "not-a-picture.png";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before a canvas tries to load it.
    std::ofstream(broken) << "not a picture";
    for (const std::string& path : {std::string("/nonexistent/missing.png"), broken}) {
        // Clearing the log for each path keeps the count below to the lines of this path's two
        // renders.
        stage::Log::clear();
        Offscreen canvas(32, 32);
        canvas.render(one(fixtures::image(path, 32, 32, fixtures::translate(0, 0))), {32, 32});
        // The second render meets the same failure on the same canvas and must not log it again.
        canvas.render(one(fixtures::image(path, 32, 32, fixtures::translate(0, 0))), {32, 32});
        Color4B first = canvas.pixel(2, 2), second = canvas.pixel(10, 2);
        // Which square of the checker comes first is left open: either pixel may be the magenta
        // one, as long as the two differ.
        EXPECT_TRUE(near(first, {255, 0, 255, 255}) || near(second, {255, 0, 255, 255})) << path;
        EXPECT_FALSE(near(first, second)) << "a checker has two colours: " << path;
        int naming = 0;
        // The comparison counts as 1 or 0, so this adds up the lines that name the path.
        for (const auto& line : stage::Log::lines()) naming += line.find(path) != std::string::npos;
        EXPECT_EQ(naming, 1) << path;
    }
}

TEST(Offscreen, RendersChineseAndLatinText) {
    Offscreen canvas(200, 50);
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    text.text = "用户id:7";
    text.fontSize = 30;
    text.size = {200, 50};
    canvas.render(one(text), {200, 50});
    // Counts the bright pixels instead of comparing shapes, which depend on the font. More than
    // 100 of the 10,000 pixels must be lit; the command sets no colour, so its default has to be
    // bright in red.
    int lit = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) lit += canvas.pixel(x, y).r > 128;
    EXPECT_GT(lit, 100);
}

TEST(Offscreen, KeepsTextInItsOwnProportionsCentredInABoxMeasuredElsewhere) {
    Offscreen canvas(400, 50);
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    text.text = "II";
    text.fontSize = 40;
    text.size = {400, 50};  // far wider than two letters
    canvas.render(one(text), {400, 50});
    // The bounds start crossed, 400 and -1. If no pixel is lit they stay so, and the assertion
    // after the loop stops the test before the width is judged.
    int left = 400, right = -1;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 400; ++x)
            if (canvas.pixel(x, y).r > 128) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left) << "nothing drawn";
    // Letters stretched to the box would span nearly 400 pixels.
    EXPECT_LT(right - left, 100);
    EXPECT_NEAR((left + right) / 2.0, 200, 15);
}

TEST(Offscreen, ShowsTheDesignAreaInTheViewportClippedWithTheBackdropColourInTheBands) {
    Offscreen canvas(64, 32);
    const stage::Viewport view = stage::fitViewport({64, 32}, {16, 16});  // 32 × 32 at x 16
    // The parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    ASSERT_EQ(view.area, (stage::Rect{16, 0, 32, 32}));
    stage::Viewport withColour = view;
    withColour.backdrop.colour = kBlue;
    DrawCommand rect;
    rect.kind = DrawCommand::Kind::Rect;
    rect.size = {40, 4};  // reaches far outside the design area on both sides
    // Unclipped, the rectangle would run from pixel 16 - 24 = -8 to 72, over the whole width of
    // the canvas, so missing clipping would show as red in both bands.
    rect.world = fixtures::translate(-12, 6);
    rect.color = kRed;
    canvas.render(one(rect), withColour);
    // Design y 6..10 is pixel rows 12..20; the rectangle stops at the area's edges.
    for (int x : {2, 62}) EXPECT_TRUE(near(canvas.pixel(x, 16), kBlue)) << x;
    // Beside the picture the backdrop lies in its soft shadow: darker, but never the game's red.
    for (int x : {15, 48}) {
        // Columns 15 and 48 touch the area's columns 16 to 47 from outside. Blue darkened by a
        // black shadow keeps red at exactly 0, so even a faint spill of the rectangle is noticed.
        const Color4B c = canvas.pixel(x, 16);
        EXPECT_EQ(c.r, 0) << x;
        EXPECT_GT(c.b, 100) << x;
        EXPECT_LT(c.b, 250) << x;
    }
    for (int x : {16, 30, 47}) EXPECT_TRUE(near(canvas.pixel(x, 16), kRed)) << x;
    // Row 4 is design y 14, above the rectangle's top at 10.
    EXPECT_TRUE(near(canvas.pixel(30, 4), kBlack));  // inside the area nothing drew: the clear colour
}

TEST(Offscreen, DrawsADimmerOverTheBandsTooButKeepsWhatFollowsItInTheArea) {
    Offscreen canvas(64, 32);
    stage::Viewport view = stage::fitViewport({64, 32}, {16, 16});  // 32 × 32 at x 16
    view.backdrop.colour = kWhite;
    DrawList list;
    DrawCommand dimmer;
    dimmer.kind = DrawCommand::Kind::Rect;
    dimmer.size = {4, 4};  // its own size does not matter: it covers the frame
    dimmer.world = fixtures::translate(6, 6);
    dimmer.color = {0, 0, 0, 128};
    // With this flag the command fills the bands as well as the area. Black at alpha 128 leaves
    // 127 of white's 255.
    dimmer.coversFrame = true;
    list.add(dimmer);
    DrawCommand panel;
    panel.kind = DrawCommand::Kind::Rect;
    panel.size = {40, 4};
    panel.world = fixtures::translate(-12, 6);
    panel.color = kRed;
    // The panel does not carry the flag, so clipping to the area must be back in force after the
    // dimmer.
    list.add(panel);
    canvas.render(list, view);
    // The white bands are halved by the dimmer, top to bottom, and the panel after it stays clipped.
    for (int y : {1, 16, 30}) {
        // Row 16 crosses the panel's rows 12 to 20 while rows 1 and 30 do not, so a panel reaching
        // into the bands would show in the middle row. Columns 2 and 62 are far enough from the
        // picture to be out of its shadow.
        for (int x : {2, 62}) EXPECT_TRUE(near(canvas.pixel(x, y), {127, 127, 127, 255}, 4)) << x << "," << y;
    }
    for (int x : {2, 62}) EXPECT_FALSE(near(canvas.pixel(x, 16), kRed)) << x;
    EXPECT_TRUE(near(canvas.pixel(30, 16), kRed));
    EXPECT_TRUE(near(canvas.pixel(30, 4), kBlack));  // the black of the area, dimmed, stays black
}

TEST(Offscreen, CoversTheWholeFrameWithTheBackdropImageKeepingItsAspect) {
    Offscreen canvas(64, 32);
    stage::Viewport view = stage::fitViewport({64, 32}, {16, 16});
    // The picture is set together with a black colour, so red, green, blue or white in the bands
    // can come only from the picture.
    view.backdrop = {fixtures::quadrants(), kBlack};
    // With no commands, just the backdrop is drawn. Covering takes the larger ratio, max(64 / 4,
    // 32 / 4) = 16. Canvas row 2 then shows row 18 of the scaled picture, in its upper half, and
    // row 29 shows row 45, in its lower half.
    canvas.render({}, view);
    // The 4 × 4 quadrants scaled to 64 × 64, centred: rows 16..47 of it show. Left band: red over
    // blue; right band: green over white.
    EXPECT_TRUE(near(canvas.pixel(2, 2), kRed));
    EXPECT_TRUE(near(canvas.pixel(2, 29), kBlue));
    EXPECT_TRUE(near(canvas.pixel(61, 2), kGreen));
    EXPECT_TRUE(near(canvas.pixel(61, 29), kWhite));
}

TEST(Offscreen, ANearlyDesignShapedFrameHasNoBandsAndNeedsNoBackdrop) {
    Offscreen canvas(18, 32);
    // The scale is 32 / 29, so 16 units make 17.66 pixels and leave about a third of a pixel over.
    // The viewport takes that up instead of leaving slivers of band, where the blue would show.
    stage::Viewport view = stage::fitViewport({18, 32}, {16, 29});  // 17.7 wide: taken up
    view.backdrop.colour = kBlue;
    DrawCommand rect;
    rect.kind = DrawCommand::Kind::Rect;
    rect.size = {16, 29};
    rect.color = kGreen;
    canvas.render(one(rect), view);
    // The four corners are where a remaining sliver of band would appear.
    for (auto [x, y] : {std::pair{0, 0}, {17, 0}, {0, 31}, {17, 31}, {9, 16}})
        EXPECT_TRUE(near(canvas.pixel(x, y), kGreen)) << x << "," << y;
}

TEST(Offscreen, WritesASnapshotOfTheWholeFrameBandsIncluded) {
    DrawList list;
    DrawCommand rect;
    rect.kind = DrawCommand::Kind::Rect;
    rect.size = {100, 100};
    rect.world = fixtures::translate(300, 500);
    rect.color = kGreen;
    list.add(rect);
    const stage::testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch.path();
    struct Case {
        stage::Size frame;
        int greenX, greenY;  // a pixel of the rectangle: design (350, 550)
        int bandX, bandY;    // a pixel of a band, or -1
    } cases[] = {{{640, 1136}, 350, 1136 - 550, -1, -1}, {{1280, 720}, 437 + 222, 720 - 349, 100, 360}};
    // For the second frame the scale is 720 / 1136 = 0.634, so the picture is 405.6 pixels wide
    // and starts at x 437. Design (350, 550) is then 222 to the right of that and 349 above the
    // bottom. The first frame has the design's own size and so no band to probe.
    for (const Case& c : cases) {
        std::string file = (dir / ("snap" + std::to_string(int(c.frame.width)) + ".png")).string();
        // A file left under this name could otherwise be loaded in place of the new snapshot.
        // Removing one that does not exist is not an error.
        std::filesystem::remove(file);
        stage::Viewport view = stage::fitViewport(c.frame, {640, 1136});
        view.backdrop.colour = kBlue;
        ASSERT_TRUE(stage::sdl::writeSnapshot(list, view, file));
        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, int(c.frame.width));
        EXPECT_EQ(s->h, int(c.frame.height));
        // The loaded surface may have another pixel layout. Converted to four bytes per pixel, it
        // can be indexed as Uint32, with the pitch, which is in bytes, divided by 4.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        auto at = [&](int x, int y) {
            Color4B px;
            SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x], rgba->format, &px.r,
                        &px.g, &px.b, &px.a);
            return px;
        };
        EXPECT_TRUE(near(at(c.greenX, c.greenY), kGreen));
        if (c.bandX >= 0) {
            EXPECT_TRUE(near(at(c.bandX, c.bandY), kBlue));
        }
        // The conversion made a second surface, so both are freed, after the last use of `at`,
        // which reads from the converted one.
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
}

namespace {

// A title-like frame: a background, a row of images, a turned one and a pulsing button at scale
// `pulse`, shifted by `shift`; drawn at the design's size the background and the row are copied at
// their own size, at half the size they are halved, on other canvases everything is scaled.
DrawList titleFrame(float pulse, float shift = 0) {
    // Being static, the picture is written on the first call and its path reused, so the frames
    // being compared name the same file.
    static const std::string background = fixtures::writePng("backdrop-640.png", 640, 1136, [](int x, int y) {
        return SDL_Color{static_cast<Uint8>(x % 256), static_cast<Uint8>(y % 256), 90, 255};
    });
    DrawList list;
    list.add(fixtures::image(background, 640, 1136, fixtures::translate(0, 0)));
    // The step of 115.5 puts every second image on half a unit, the first at 40 and the next at
    // 155.5, so whole and fractional positions are both drawn.
    for (int i = 0; i < 5; ++i)
        list.add(fixtures::image(fixtures::quadrants(), 4, 4, fixtures::translate(40 + i * 115.5f, 800)));
    // 0.8² + 0.6² = 1, so this is a pure turn of about 37 degrees clockwise, without scaling.
    DrawCommand turned = fixtures::image(fixtures::quadrants(), 120, 60, {0.8f, -0.6f, 0.6f, 0.8f, 300, 300});
    list.add(turned);
    DrawCommand button =
        fixtures::image(fixtures::quadrants(), 200, 80, fixtures::scaleAt(pulse, 220 + shift, 500));
    // At 0.9 the button lets what is beneath it through. A partial redraw has to restore the
    // background first, or the old button would shine through the new one.
    button.opacity = 0.9f;
    list.add(button);
    return list;
}

}  // namespace

namespace {

// A hub-like frame: a background, two buttons pulsing at `pulse` in opposite corners and, when
// `dialog`, a dimmer (at opacity `dimming`, over the bands too) and a panel over them.
DrawList hubFrame(float pulse, bool dialog, float dimming = 1) {
    static const std::string background = fixtures::writePng("hub-640.png", 640, 1136, [](int x, int y) {
        // Neighbouring columns differ by 7 in red, so a background redrawn one pixel off would not
        // go unnoticed.
        return SDL_Color{static_cast<Uint8>(x * 7 % 256), static_cast<Uint8>(y % 256), 120, 255};
    });
    static const std::string round = fixtures::writePng("round-60.png", 60, 60, [](int x, int y) {
        // A disc of radius 30, since 900 = 30². Outside it alpha is 0, so the corners of the
        // button's square show the background.
        const int dx = x - 30, dy = y - 30;
        return SDL_Color{250, 200, 40, static_cast<Uint8>(dx * dx + dy * dy < 900 ? 255 : 0)};
    });
    DrawList list;
    list.add(fixtures::image(background, 640, 1136, fixtures::translate(0, 0)));
    for (const stage::Vec2 at : {stage::Vec2{40, 40}, stage::Vec2{540, 1040}})
        list.add(fixtures::image(round, 60, 60, fixtures::scaleAt(pulse, at.x, at.y)));
    if (dialog) {
        // Alpha 150 lets 105 / 255, about 41 percent, of the picture below through, so a pulse
        // under the dimmer still changes the pixels seen.
        DrawCommand dim = fixtures::image(fixtures::writePng("dim.png", 4, 4,
                                                             [](int, int) {
                                                                 return SDL_Color{0, 0, 0, 150};
                                                             }),
                                          640, 1136, fixtures::translate(0, 0));
        dim.coversFrame = true;  // over the bands too
        dim.opacity = dimming;
        list.add(dim);
        // The panel is 384 × 568 and centred: (640 - 384) / 2 = 128 and (1136 - 568) / 2 = 284.
        // The buttons in the corners lie outside it and are covered by the dimmer alone.
        list.add(fixtures::image(background, 640, 1136, {0.6f, 0, 0, 0.5f, 128, 284}));
    }
    return list;
}

}  // namespace

TEST(Offscreen, RedrawingOnlyTheChangesGivesThePictureOfAWholeRedraw) {
    struct Case {
        const char* what;
        DrawList before, after;
    };
    DrawList longer = titleFrame(1.1f);
    longer.add(fixtures::image(fixtures::quadrants(), 30, 30, fixtures::translate(10, 10)));
    // The burst keeps the earlier frame's commands and appends six small images, so the two lists
    // differ in length as well as in content.
    DrawList burst = titleFrame(1.1f);
    for (int i = 0; i < 6; ++i)
        burst.add(fixtures::image(fixtures::quadrants(), 8, 8, fixtures::scaleAt(0.7f, 100 + i * 9.3f, 300)));
    const Case cases[] = {
        {"a pulsing button", titleFrame(1.0f), titleFrame(1.13f)},
        {"two buttons pulsing far apart", hubFrame(1.0f, false), hubFrame(1.08f, false)},
        {"a dialog over a pulsing button", hubFrame(1.0f, true), hubFrame(1.08f, true)},
        {"a dimmer fading in", hubFrame(1.0f, true, 0.5f), hubFrame(1.0f, true, 0.8f)},
        {"a burst of particles", titleFrame(1.1f), burst},
        {"a moved button", titleFrame(1.1f), titleFrame(1.1f, 3.5f)},
        {"a pulse's step below a pixel", titleFrame(1.1f), titleFrame(1.1004f)},
        {"nothing changed", titleFrame(1.1f), titleFrame(1.1f)},
        {"a command added", titleFrame(1.1f), longer},
    };
    for (const Case& c : cases) {
        // The design's own size, half of it, an odd one, and one with bands above and below.
        for (const stage::Size px :
             {stage::Size{640, 1136}, stage::Size{320, 568}, stage::Size{263, 467}, stage::Size{540, 1170}}) {
            // At 540 × 1170 the scale is 540 / 640, which makes the picture 958.5 high and leaves
            // bands of about 106 pixels above and below. The other sizes have nearly the design's
            // shape and are filled whole.
            stage::Viewport view =
                px.width == 540 ? stage::fitViewport(px, {640, 1136}) : stage::fillViewport(px, {640, 1136});
            view.backdrop.colour = {30, 90, 200, 255};
            Offscreen partial(static_cast<int>(px.width), static_cast<int>(px.height));
            Offscreen whole(static_cast<int>(px.width), static_cast<int>(px.height));
            ASSERT_TRUE(partial.ok() && whole.ok());
            // renderChanges is given the frame already on the canvas and the one wanted. The first
            // must have been drawn here beforehand, because pixels outside the changes are kept as
            // they are.
            partial.render(c.before, view);
            partial.renderChanges(c.before, c.after, view);
            whole.render(c.after, view);
            // The pixels are compared exactly, without the tolerance of `near`, so that a faint
            // seam around a redrawn area counts too.
            int differing = 0;
            for (int y = 0; y < partial.height(); ++y)
                for (int x = 0; x < partial.width(); ++x)
                    differing += !(partial.pixel(x, y) == whole.pixel(x, y));
            EXPECT_EQ(differing, 0) << c.what << " at " << px.width << "x" << px.height;
        }
    }
}

TEST(Offscreen, SmallChangesFarApartCostTheirOwnAreasUnderADialogToo) {
    for (const bool dialog : {false, true})
        for (const stage::Size px : {stage::Size{640, 1136}, stage::Size{320, 568}, stage::Size{540, 1170}}) {
            const stage::Viewport view = stage::fitViewport(px, {640, 1136});  // the last with bands
            Offscreen canvas(static_cast<int>(px.width), static_cast<int>(px.height));
            ASSERT_TRUE(canvas.ok());
            canvas.render(hubFrame(1.0f, dialog), view);
            const long long redrawn =
                canvas.renderChanges(hubFrame(1.0f, dialog), hubFrame(1.08f, dialog), view);
            // Each button's pixels at its larger size, with the rasteriser's margin.
            const float side = 60 * 1.08f * view.scaleX() + 6;
            // Without this, a call that redrew nothing would pass the upper limit below.
            EXPECT_GT(redrawn, 0);
            // At 640 wide a side is 64.8 + 6 = 70.8, so the limit is about 10,025 of 727,040
            // pixels. One box around both buttons would take in nearly the whole frame, and so
            // would counting the dimmer, which covers everything but has not changed.
            EXPECT_LE(redrawn, static_cast<long long>(2 * side * side))
                << "dialog " << dialog << " at " << px.width;
        }
}

// A pulse moves its copy's edges by less than a pixel on most frames; those frames redraw nothing.
TEST(Offscreen, AStepBelowAPixelRedrawsNothingAndTheNextWholePixelRedrawsTheButtons) {
    for (const stage::Size px : {stage::Size{640, 1136}, stage::Size{320, 568}}) {
        const stage::Viewport view = stage::fitViewport(px, {640, 1136});
        Offscreen canvas(static_cast<int>(px.width), static_cast<int>(px.height));
        ASSERT_TRUE(canvas.ok());
        canvas.render(hubFrame(1.0f, false), view);
        // The step makes a 60-unit button 0.03 units larger, far below a pixel at either size.
        EXPECT_EQ(canvas.renderChanges(hubFrame(1.0f, false), hubFrame(1.0005f, false), view), 0) << px.width;
        // This goes on from the frame passed last, 1.0005. Growing to 1.08 adds almost 4.8 units,
        // more than 2 pixels even at half size.
        EXPECT_GT(canvas.renderChanges(hubFrame(1.0005f, false), hubFrame(1.08f, false), view), 0)
            << px.width;
    }
}

TEST(Offscreen, ImagesMeetingInDesignUnitsMeetOnACanvasOfAnotherScale) {
    const std::string white = fixtures::white();
    DrawList row;
    // Each 4 × 4 image becomes 100 × 50, side by side from x 0 to 600. `rest` below fills the same
    // rectangles with images of that size, so the same row of pixels checks both.
    for (int i = 0; i < 6; ++i) row.add(fixtures::image(white, 4, 4, {25, 0, 0, 12.5f, i * 100.0f, 500}));
    // At rest at the canvas's scale: 100 × 50 images, each a resampled copy placed on whole pixels.
    static const std::string wide = fixtures::writePng("wide.png", 100, 50, [](int, int) {
        return SDL_Color{255, 255, 255, 255};
    });
    DrawList rest;
    for (int i = 0; i < 6; ++i)
        rest.add(fixtures::image(wide, 100, 50, fixtures::translate(i * 100.0f, 500)));
    for (const DrawList* list : {&row, &rest})
        for (const float width : {540.0f, 427.0f, 800.0f}) {
            // At width 427 an image is 66.7 pixels wide, so most joints fall inside a pixel.
            // Rounding each edge on its own account could leave a dark column there.
            const stage::Size px{width, std::round(width * 1136 / 640)};
            Offscreen canvas(static_cast<int>(px.width), static_cast<int>(px.height));
            ASSERT_TRUE(canvas.ok());
            canvas.render(*list, stage::fillViewport(px, {640, 1136}));
            // Design y 525 is the middle of the row of images, well away from their upper and
            // lower edges.
            const int y = static_cast<int>(std::lround(px.height - 525 * px.height / 1136));
            // Stops 2 pixels before the right end of the last image, whose outer edge is not a
            // joint.
            const int end = static_cast<int>(600 * px.width / 640) - 2;
            int gaps = 0;
            for (int x = 1; x < end; ++x) gaps += !near(canvas.pixel(x, y), kWhite);
            EXPECT_EQ(gaps, 0) << "at " << width;
        }
}

TEST(Offscreen, AnImageAtTheCanvasScaleIsAveragedNotSampledAndKeepsItsEdgesClean) {
    // Columns alternating white and black, the left quarter transparent black, over a red fill.
    static const std::string stripes = fixtures::writePng("stripes.png", 64, 64, [](int x, int) {
        // The transparent columns are stored as black. If their colour entered the average, the
        // red beside the first stripe would be darkened.
        if (x < 16) return SDL_Color{0, 0, 0, 0};
        return x % 2 ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
    });
    DrawList list;
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::Rect;
    fill.size = {640, 1136};
    fill.color = kRed;
    list.add(fill);
    list.add(fixtures::image(stripes, 64, 64, fixtures::translate(320, 320)));
    Offscreen canvas(320, 568);
    ASSERT_TRUE(canvas.ok());
    // The canvas is half the design's size, so each pixel covers two columns, one white and one
    // black, and should average to about 128. Picking a single column would give 0 or 255.
    canvas.render(list, stage::fillViewport({320, 568}, {640, 1136}));
    // Design (320, 320) to (384, 384) is canvas (160, 376) to (192, 408).
    EXPECT_TRUE(near(canvas.pixel(180, 392), {128, 128, 128, 255}, 2));
    // The transparent part shows the red beneath it, undarkened, up to the first stripe.
    EXPECT_TRUE(near(canvas.pixel(164, 392), kRed, 0));
    // The 16 transparent columns make 8 pixels, 160 to 167, so this is the last one before the
    // stripes. The tolerance of 0 allows no trace of them.
    EXPECT_TRUE(near(canvas.pixel(167, 392), kRed, 0));
}
