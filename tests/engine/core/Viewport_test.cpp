#include "stage/Viewport.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

constexpr Size kDesign{640, 1136};

TEST(ViewportTest, TheDesignAreaIsFittedAsLargeAsItFitsAndCentredOnWholePixels) {
    struct Case {
        Size frame;
        Rect area;
    } cases[] = {
        {{640, 1136}, {0, 0, 640, 1136}},      // the design's own shape
        {{320, 568}, {0, 0, 320, 568}},        // half of it
        {{720, 1280}, {0, 0, 720, 1280}},      // 9:16: a 2-pixel leftover is taken up, no hairline band
        {{1080, 1920}, {0, 0, 1080, 1920}},    // and a 3-pixel one
        {{640, 1160}, {0, 12, 640, 1136}},     // 24 pixels (2 %) to spare: real bands
        {{540, 1170}, {0, 105, 540, 959}},     // a tall phone: bands above and below
        {{1080, 2340}, {0, 211, 1080, 1917}},  // the same shape, denser
        {{768, 1024}, {95, 0, 577, 1024}},     // a 4:3 tablet: bands beside
        {{1280, 720}, {437, 0, 406, 720}},     // a landscape window
    };
    for (const Case& c : cases) {
        const Viewport v = fitViewport(c.frame, kDesign);
        EXPECT_EQ(v.area, c.area) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(v.design, kDesign);
        EXPECT_EQ(v.frame, c.frame);
        EXPECT_EQ(v.hasBands(), c.area != Rect(0, 0, c.frame.width, c.frame.height));
    }
}

TEST(ViewportTest, FramePixelsAndDesignUnitsMapBothWaysWithYFlipped) {
    const Viewport v = fitViewport({1280, 720}, kDesign);
    const Vec2 topLeft = v.toPixels({0, 1136}), bottomRight = v.toPixels({640, 0});
    EXPECT_NEAR(topLeft.x, 437, 1e-3);
    EXPECT_NEAR(topLeft.y, 0, 1e-3);
    EXPECT_NEAR(bottomRight.x, 843, 1e-3);
    EXPECT_NEAR(bottomRight.y, 720, 1e-3);
    for (Vec2 p : {Vec2{0, 0}, Vec2{320, 568}, Vec2{17.5f, 1100}, Vec2{640, 1136}}) {
        const Vec2 back = v.toDesign(v.toPixels(p));
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
}

TEST(ViewportTest, OnlyPixelsOnThePictureShowTheDesign) {
    const Viewport tall = fitViewport({540, 1170}, kDesign);
    EXPECT_FALSE(tall.showsDesign({270, 50}));    // band above
    EXPECT_FALSE(tall.showsDesign({270, 1100}));  // band below
    EXPECT_TRUE(tall.showsDesign({270, 585}));
    EXPECT_TRUE(tall.showsDesign({0.5f, 105.5f}));
    const Viewport wide = fitViewport({1280, 720}, kDesign);
    EXPECT_FALSE(wide.showsDesign({100, 360}));
    EXPECT_FALSE(wide.showsDesign({1200, 360}));
    EXPECT_TRUE(wide.showsDesign({640, 360}));
    // A band point maps outside the design area, so nothing placed inside it is hit.
    const Vec2 left = wide.toDesign({100, 360});
    EXPECT_LT(left.x, 0);
}

TEST(ViewportTest, AFilledViewportCoversTheWholeFrame) {
    const Viewport v = fillViewport({800, 1136}, {800, 1136});
    EXPECT_FALSE(v.hasBands());
    EXPECT_EQ(v.area, Rect(0, 0, 800, 1136));
    EXPECT_FLOAT_EQ(v.scaleX(), 1);
}

TEST(ViewportTest, FrameSizesAreReadStrictly) {
    EXPECT_EQ(parseFrameSize("540x1170"), Size(540, 1170));
    EXPECT_EQ(parseFrameSize("1x16384"), Size(1, 16384));
    for (const char* bad : {"", "540", "540x", "x1170", "540X1170", "0x10", "10x0", "-5x10", "5.5x10",
                            "10x10x10", " 10x10", "16385x10", "99999999999x1"})
        EXPECT_FALSE(parseFrameSize(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace stage
