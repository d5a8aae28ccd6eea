// The page has no system fonts: it draws every label with the pack's own, which the pack cuts down to
// the characters the game uses. A text of the game that its font cannot show would be drawn as boxes.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kFonts = fs::path(TILEPOP_ASSET_DIR) / "fonts";

// The code points of a UTF-8 text (a broken sequence is skipped byte by byte).
std::set<Uint32> codePoints(const std::string& s) {
    std::set<Uint32> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        Uint32 cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.insert(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

bool isCjk(Uint32 cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Every CJK character the game can write as a label: in its sources, and in the pack's per-language
// label tables and layouts (the words drawn into images need no font).
std::set<Uint32> gameCjk() {
    std::set<Uint32> out;
    for (const fs::path& folder :
         {fs::path(TILEPOP_SOURCE_DIR) / "game", fs::path(TILEPOP_ASSET_DIR) / "lang"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".png") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (Uint32 cp : codePoints(text))
                if (isCjk(cp)) out.insert(cp);
        }
    }
    return out;
}

class PackFonts : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

TEST_F(PackFonts, EachShowsLatinTextsAndTheCjkOneEveryChineseCharacterOfTheGame) {
    const std::set<Uint32> cjk = gameCjk();
    ASSERT_TRUE(cjk.count(0x7528)) << "the title's user id label (\"用户id\") is among the game's texts";
    const std::set<Uint32> latin = codePoints("Level 3: 1,234 x5 ¥2.00 -10% (Score) ×");
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSansMono.ttf", "wqy-microhei.ttf"}) {
        TTF_Font* font = TTF_OpenFont((kFonts / name).c_str(), 24);
        ASSERT_NE(font, nullptr) << name << ": " << TTF_GetError();
        std::set<Uint32> wanted = latin;
        if (std::string(name) == "wqy-microhei.ttf") wanted.insert(cjk.begin(), cjk.end());
        for (Uint32 cp : wanted) {
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << name << " U+" << std::hex << cp;
        }
        TTF_CloseFont(font);
    }
}

TEST_F(PackFonts, AreCutDownToAFractionOfTheSystemFonts) {
    // The full CJK collection weighs 5 MB; what the game needs of it, a few dozen kilobytes.
    EXPECT_LT(fs::file_size(kFonts / "wqy-microhei.ttf"), 200'000u);
    EXPECT_FALSE(fs::exists(kFonts / "wqy-microhei.ttc")) << "the full collection is no longer shipped";
}

}  // namespace
