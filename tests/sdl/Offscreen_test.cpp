#include "stage/sdl/Offscreen.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want (" << int(want.r)
               << "," << int(want.g) << "," << int(want.b) << ")";
    return ::testing::AssertionSuccess();
}

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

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
    EXPECT_TRUE(near(canvas.pixel(25, 19), kGreen));
    EXPECT_TRUE(near(canvas.pixel(15, 29), kBlue));
    EXPECT_TRUE(near(canvas.pixel(25, 29), kWhite));
    EXPECT_TRUE(near(canvas.pixel(5, 5), kBlack));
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
    EXPECT_TRUE(near(canvas.pixel(2, 56), kBlack));
    EXPECT_TRUE(near(canvas.pixel(8, 50), kBlack));
}

TEST(Offscreen, MirrorsAFlippedImage) {
    Offscreen canvas(64, 64);
    auto cmd = fixtures::image(fixtures::quadrants(), 20, 20, fixtures::translate(10, 30));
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
    EXPECT_TRUE(near(canvas.pixel(22, 29), kRed));    // node (5, 15)
    EXPECT_TRUE(near(canvas.pixel(17, 39), kBlue));   // node (5, 5)
    EXPECT_TRUE(near(canvas.pixel(27, 39), kWhite));  // node (15, 5)
    EXPECT_TRUE(near(canvas.pixel(11, 26), kBlack));  // left of the leaning edge
}

TEST(Offscreen, AppliesOpacityAndTint) {
    struct Case {
        float opacity;
        Color4B tint;
        Color4B want;
    };
    const Case cases[] = {
        {1.0f, kWhite, kWhite},
        {0.5f, kWhite, {128, 128, 128, 255}},
        {0.0f, kWhite, kBlack},
        {1.0f, {255, 0, 0, 255}, kRed},
        {1.0f, {255, 255, 255, 64}, {64, 64, 64, 255}},
        {0.5f, {0, 0, 255, 255}, {0, 0, 128, 255}},
    };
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
    list.add(rect);
    canvas.render(list, {16, 16});
    EXPECT_TRUE(near(canvas.pixel(4, 12), kBlack));  // bottom-left covered
    EXPECT_TRUE(near(canvas.pixel(12, 12), kWhite));
    EXPECT_TRUE(near(canvas.pixel(4, 4), kRed));
}

TEST(Offscreen, DrawsAPlaceholderAndLogsOnceForAnImageItCannotLoad) {
    const stage::testing::ScratchDir scratch;
    const std::string broken = scratch / "not-a-picture.png";
    std::ofstream(broken) << "not a picture";
    for (const std::string& path : {std::string("/nonexistent/missing.png"), broken}) {
        stage::Log::clear();
        Offscreen canvas(32, 32);
        canvas.render(one(fixtures::image(path, 32, 32, fixtures::translate(0, 0))), {32, 32});
        canvas.render(one(fixtures::image(path, 32, 32, fixtures::translate(0, 0))), {32, 32});
        Color4B first = canvas.pixel(2, 2), second = canvas.pixel(10, 2);
        EXPECT_TRUE(near(first, {255, 0, 255, 255}) || near(second, {255, 0, 255, 255})) << path;
        EXPECT_FALSE(near(first, second)) << "a checker has two colours: " << path;
        int naming = 0;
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
    int left = 400, right = -1;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 400; ++x)
            if (canvas.pixel(x, y).r > 128) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left) << "nothing drawn";
    EXPECT_LT(right - left, 100);
    EXPECT_NEAR((left + right) / 2.0, 200, 15);
}

TEST(Offscreen, ShowsTheDesignAreaInTheViewportClippedWithTheBackdropColourInTheBands) {
    Offscreen canvas(64, 32);
    const stage::Viewport view = stage::fitViewport({64, 32}, {16, 16});  // 32 × 32 at x 16
    ASSERT_EQ(view.area, (stage::Rect{16, 0, 32, 32}));
    stage::Viewport withColour = view;
    withColour.backdrop.colour = kBlue;
    DrawCommand rect;
    rect.kind = DrawCommand::Kind::Rect;
    rect.size = {40, 4};  // reaches far outside the design area on both sides
    rect.world = fixtures::translate(-12, 6);
    rect.color = kRed;
    canvas.render(one(rect), withColour);
    // Design y 6..10 is pixel rows 12..20; the rectangle stops at the area's edges.
    for (int x : {2, 62}) EXPECT_TRUE(near(canvas.pixel(x, 16), kBlue)) << x;
    // Beside the picture the backdrop lies in its soft shadow: darker, but never the game's red.
    for (int x : {15, 48}) {
        const Color4B c = canvas.pixel(x, 16);
        EXPECT_EQ(c.r, 0) << x;
        EXPECT_GT(c.b, 100) << x;
        EXPECT_LT(c.b, 250) << x;
    }
    for (int x : {16, 30, 47}) EXPECT_TRUE(near(canvas.pixel(x, 16), kRed)) << x;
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
    dimmer.coversFrame = true;
    list.add(dimmer);
    DrawCommand panel;
    panel.kind = DrawCommand::Kind::Rect;
    panel.size = {40, 4};
    panel.world = fixtures::translate(-12, 6);
    panel.color = kRed;
    list.add(panel);
    canvas.render(list, view);
    // The white bands are halved by the dimmer, top to bottom, and the panel after it stays clipped.
    for (int y : {1, 16, 30}) {
        for (int x : {2, 62}) EXPECT_TRUE(near(canvas.pixel(x, y), {127, 127, 127, 255}, 4)) << x << "," << y;
    }
    for (int x : {2, 62}) EXPECT_FALSE(near(canvas.pixel(x, 16), kRed)) << x;
    EXPECT_TRUE(near(canvas.pixel(30, 16), kRed));
    EXPECT_TRUE(near(canvas.pixel(30, 4), kBlack));  // the black of the area, dimmed, stays black
}

TEST(Offscreen, CoversTheWholeFrameWithTheBackdropImageKeepingItsAspect) {
    Offscreen canvas(64, 32);
    stage::Viewport view = stage::fitViewport({64, 32}, {16, 16});
    view.backdrop = {fixtures::quadrants(), kBlack};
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
    stage::Viewport view = stage::fitViewport({18, 32}, {16, 29});  // 17.7 wide: taken up
    view.backdrop.colour = kBlue;
    DrawCommand rect;
    rect.kind = DrawCommand::Kind::Rect;
    rect.size = {16, 29};
    rect.color = kGreen;
    canvas.render(one(rect), view);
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
    for (const Case& c : cases) {
        std::string file = (dir / ("snap" + std::to_string(int(c.frame.width)) + ".png")).string();
        std::filesystem::remove(file);
        stage::Viewport view = stage::fitViewport(c.frame, {640, 1136});
        view.backdrop.colour = kBlue;
        ASSERT_TRUE(stage::sdl::writeSnapshot(list, view, file));
        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, int(c.frame.width));
        EXPECT_EQ(s->h, int(c.frame.height));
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
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
}

namespace {

// A title-like frame: a background, a row of images, a turned one and a pulsing button at scale
// `pulse`, shifted by `shift`; drawn at the design's size the background and the row are copied at
// their own size, at half the size they are halved, on other canvases everything is scaled.
DrawList titleFrame(float pulse, float shift = 0) {
    static const std::string background = fixtures::writePng("backdrop-640.png", 640, 1136, [](int x, int y) {
        return SDL_Color{static_cast<Uint8>(x % 256), static_cast<Uint8>(y % 256), 90, 255};
    });
    DrawList list;
    list.add(fixtures::image(background, 640, 1136, fixtures::translate(0, 0)));
    for (int i = 0; i < 5; ++i)
        list.add(fixtures::image(fixtures::quadrants(), 4, 4, fixtures::translate(40 + i * 115.5f, 800)));
    DrawCommand turned = fixtures::image(fixtures::quadrants(), 120, 60, {0.8f, -0.6f, 0.6f, 0.8f, 300, 300});
    list.add(turned);
    DrawCommand button =
        fixtures::image(fixtures::quadrants(), 200, 80, fixtures::scaleAt(pulse, 220 + shift, 500));
    button.opacity = 0.9f;
    list.add(button);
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
    const Case cases[] = {
        {"a pulsing button", titleFrame(1.0f), titleFrame(1.13f)},
        {"a moved button", titleFrame(1.1f), titleFrame(1.1f, 3.5f)},
        {"nothing changed", titleFrame(1.1f), titleFrame(1.1f)},
        {"a command added", titleFrame(1.1f), longer},
    };
    for (const Case& c : cases) {
        for (const stage::Size px : {stage::Size{640, 1136}, stage::Size{320, 568}, stage::Size{263, 467}}) {
            const stage::Viewport view = stage::fillViewport(px, {640, 1136});
            Offscreen partial(static_cast<int>(px.width), static_cast<int>(px.height));
            Offscreen whole(static_cast<int>(px.width), static_cast<int>(px.height));
            ASSERT_TRUE(partial.ok() && whole.ok());
            partial.render(c.before, view);
            partial.renderChanges(c.before, c.after, view);
            whole.render(c.after, view);
            int differing = 0;
            for (int y = 0; y < partial.height(); ++y)
                for (int x = 0; x < partial.width(); ++x)
                    differing += !(partial.pixel(x, y) == whole.pixel(x, y));
            EXPECT_EQ(differing, 0) << c.what << " at " << px.width << "x" << px.height;
        }
    }
}
