// The image sizes that the game's placement formulas depend on keep every screen inside 640 x 1136.

#include <gtest/gtest.h>

#include "PackFiles.h"

using namespace packtest;

namespace {

std::pair<int, int> sizeOf(const std::string& name) {
    auto s = pngSize(packFile(name));
    EXPECT_GT(s.first, 0) << name << " is missing or not a PNG";
    return s;
}

}  // namespace

TEST(Geometry, GivesAllBlocksAndTheHighlightOneSize) {
    const auto size = sizeOf("pop/images/bluk.png");
    EXPECT_EQ(size, std::make_pair(59, 59));
    for (const char* name : {"pop/images/blank.png", "pop/images/red.png", "pop/images/yellow.png",
                             "pop/images/zi.png", "pop/images/popY.png"}) {
        EXPECT_EQ(sizeOf(name), size) << name;
    }
}

TEST(Geometry, FitsTheBoardBetweenTheTopBarAndThePropBar) {
    const auto [w, h] = sizeOf("pop/images/bluk.png");
    const int startX = 320 - (w + 1) * 11 / 2;
    const int startY = 568 - (h + 1) * 13 / 2 + 28;
    EXPECT_GE(startX + (w + 1) - w / 2.0, 0.0);
    EXPECT_LE(startX + 10 * (w + 1) + w / 2.0, 640.0);
    const int barBottom = 1136 - sizeOf("pop/images/bb1.png").second;
    EXPECT_LE(startY + 10 * (h + 1) + h / 2.0, barBottom) << "the top row runs under the top bar";
    const int propTop = 1000 - 950 + sizeOf("pop/images/daoju/beng33button.png").second / 2;
    EXPECT_GE(startY + (h + 1) - h / 2.0, propTop) << "the bottom row runs into the prop bar";
    EXPECT_EQ(sizeOf("pop/images/bg.png"), std::make_pair(640, 1136));
}

TEST(Geometry, DrawsEachDigitSetInOneSize) {
    for (const std::string prefix : {"pop/images/", "pop/images/b", "pop/images/c"}) {
        const auto size = sizeOf(prefix + "0.png");
        for (int d = 1; d <= 9; ++d) {
            EXPECT_EQ(sizeOf(prefix + std::to_string(d) + ".png"), size) << prefix << d;
        }
    }
}

TEST(Geometry, ClosesTheWheelRingInsideItsBackground) {
    const auto [cw, ch] = sizeOf("K_little2.png");
    const auto [w0, h0] = sizeOf("K_big1.png");
    EXPECT_EQ(sizeOf("TX_paomadeng.png"), std::make_pair(cw, ch));
    EXPECT_EQ(107 + 3 * cw, 4 * cw - 34) << "the top row does not end over the right column";
    // Right column cells at h0 - 234 - ch and h0 - 234 - 2 ch, bottom row at 170: no overlaps.
    EXPECT_GE((h0 - 230) - (h0 - 234 - ch), ch);
    EXPECT_GE((h0 - 234 - 2 * ch) - 170, ch);
    EXPECT_GE((174 + ch) - 170, ch);
    EXPECT_GE((h0 - 230) - (174 + 2 * ch), ch);
    EXPECT_GE(107 - cw / 2, 0);
    EXPECT_LE(4 * cw - 34 + cw / 2, w0);
    EXPECT_LE(h0 - 230 + ch / 2, h0);
    EXPECT_LE(w0, 640);
    // The background centred at (320, 552) and the close button at (615, 945) stay on screen.
    EXPECT_LE(552 + h0 / 2, 1136);
    EXPECT_GE(552 - h0 / 2, 0);
}

TEST(Geometry, MatchesTheCardFaceAtTwoThirdsToTheCardBack) {
    const auto [fw, fh] = sizeOf("K_little1.png");
    const auto [bw, bh] = sizeOf("K_little3.png");
    EXPECT_NEAR(fw * 0.66, bw, 2.0);
    EXPECT_NEAR(fh * 0.66, bh, 2.0);
    // Four cards side by side fit the width.
    EXPECT_LE(4 * bw + 5 * 10, 640);
}

TEST(Geometry, KeepsTheTopRowOfThePanelsOnScreen) {
    const int b = sizeOf("pop/images/t.png").first;
    EXPECT_LE(70 + b / 2 + 507 + b / 2, 640) << "the pause button sticks out";
    const int icon = sizeOf("pop/images/m.png").first;
    const int iconX = 800 - (icon / 2 + 250);
    const int plus = sizeOf("pop/images/j.png").first;
    const int digit = sizeOf("pop/images/b0.png").first;
    const int lastDigitRight = iconX - (icon / 2 + 5) - digit + 163 + digit / 2;
    EXPECT_LE(lastDigitRight, iconX + 88 - plus / 2 + 2) << "gem digits run under the plus button";
    EXPECT_LE(iconX + 88 + plus / 2, 70 + b / 2 + 507 - b / 2) << "the plus button overlaps the pause button";
}

TEST(Geometry, FitsTheColourPickerOnScreen) {
    const int w = sizeOf("pop/images/red.png").first;
    const int panel = sizeOf("pop/images/daoju/changeColor.png").first;
    const int back = sizeOf("pop/images/daoju/changeBack.png").first;
    EXPECT_LE(panel, 640);
    // Swatches span R.x - 40 - 2w - 80 - w/2 to the back button at R.x - 40 + 2w + 80 + w + 41 + back/2.
    const double left = -40 - 2 * w - 80 - w / 2.0;
    const double right = -40 + 2 * w + 80 + w + 41 + back / 2.0;
    EXPECT_GE(left, -panel / 2.0);
    EXPECT_LE(right, panel / 2.0);
}

TEST(Geometry, KeepsTheGroupSizeAndScoreInsideTheirPillAndOffItsPlus) {
    std::string error;
    const auto caption = decodePng(packFile("pop/images/t3.png"), error);
    ASSERT_TRUE(caption) << error;
    // The "+" is the caption's only gold: the columns where it ends.
    int plusLeft = -1, plusRight = -1;
    for (std::uint32_t y = 0; y < caption->height; ++y) {
        for (std::uint32_t x = 0; x < caption->width; ++x) {
            const std::uint8_t* p = &caption->rgba[4 * (y * caption->width + x)];
            if (p[3] > 200 && p[0] > 200 && p[2] < 130) {
                if (plusLeft < 0 || static_cast<int>(x) < plusLeft) plusLeft = static_cast<int>(x);
                plusRight = std::max(plusRight, static_cast<int>(x));
            }
        }
    }
    ASSERT_GE(plusLeft, 0) << "no plus on the caption";
    const double w = caption->width;
    const double d = sizeOf("pop/images/0.png").first;
    // The board centres m digits, one every d + 1, on 62 (the size) and 356 (the score) caption
    // pixels from the left edge; a group of 2 to 100 blocks scores 20 to 50000.
    auto span = [d](double centre, int m) {
        const double half = (m - 1) * (d + 1) / 2 + d / 2;
        return std::pair{centre - half, centre + half};
    };
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        const auto [left, right] = span(62, m);
        EXPECT_GE(left, 4) << "the size runs off the pill";
        // The "BLOCKS" caption starts well before the "+"; the size keeps to the well before it.
        EXPECT_LT(right, plusLeft - 110) << "the size runs into the caption";
    }
    for (int m = 2; m <= 5; ++m) {
        SCOPED_TRACE(m);
        const auto [left, right] = span(356, m);
        EXPECT_GT(left, plusRight + 2) << "the score covers the plus";
        EXPECT_LE(right, w - 4) << "the score runs off the pill";
    }
}
