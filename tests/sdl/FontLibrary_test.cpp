/*
 * Looks fonts up among those installed on the machine running the tests, so measured sizes are
 * mostly compared with each other instead of with fixed pixel counts.
 */
#include "FontLibrary.h"

#include <gtest/gtest.h>

using stage::sdl::FontLibrary;

TEST(FontLibrary, FindsASystemFontForTheDefaultName) {
    EXPECT_FALSE(stage::sdl::matchFontFile("sans-serif").empty());
}

TEST(FontLibrary, FallsBackToAFontThatShowsChineseTexts) {
    FontLibrary fonts;
    for (const char* text : {"用户id:%d", "签到", "Level 3 关卡"}) {
        TTF_Font* font = fonts.fontFor(text, "", 24);
        ASSERT_NE(font, nullptr) << text;
        // The code points are 用, 签 and 关, one from each text. A font passes with at least one of
        // the three, whichever text it was picked for.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x7528) || TTF_GlyphIsProvided32(font, 0x7B7E) ||
                    TTF_GlyphIsProvided32(font, 0x5173))
            << text;
    }
}

TEST(FontLibrary, MeasuresTextByItsWidthAndLines) {
    FontLibrary fonts;
    stage::Size one = fonts.measure("Score", "", 24);
    stage::Size longer = fonts.measure("Score 12345", "", 24);
    stage::Size twoLines = fonts.measure("Score\n12345", "", 24);
    stage::Size bigger = fonts.measure("Score", "", 48);
    EXPECT_GT(one.width, 0);
    EXPECT_GT(longer.width, one.width);
    EXPECT_GT(twoLines.height, one.height * 1.5f);
    // Twice the point size should give about twice the width; the 20% margin absorbs hinting and
    // rounding to whole pixels.
    EXPECT_NEAR(bigger.width, 2 * one.width, one.width * 0.2f);
    EXPECT_EQ(fonts.measure("", "", 24).width, 0);
}

TEST(FontLibrary, TreatsAnUnknownFontNameAsTheSystemFont) {
    FontLibrary fonts;
    EXPECT_NE(fonts.fontFor("abc", "No Such Font:weight=bold", 24), nullptr);
    EXPECT_GT(fonts.measure("abc", "Arial", 24).width, 0);
}
