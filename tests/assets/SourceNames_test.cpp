// Every asset that the game's code names in a string literal is in the pack, so nothing named in
// code is forgotten by the generator.

#include <gtest/gtest.h>

#include <regex>

#include "PackFiles.h"

using namespace packtest;

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool looksLikeAsset(const std::string& s) {
    if (s.rfind("pop/", 0) == 0) return true;
    for (const char* ext : {".csb", ".png", ".mp3", ".wav"}) {
        if (endsWith(s, ext) && s.size() > std::string(ext).size() && s[0] != '.' && s[0] != '%') return true;
    }
    return false;
}

bool hasExtension(const std::string& s) {
    return endsWith(s, ".csb") || endsWith(s, ".png") || endsWith(s, ".mp3") || endsWith(s, ".wav");
}

// Expands each "%d" (the only format the game uses in asset names) to the digits 0 to 9.
std::vector<std::string> expand(const std::string& s) {
    const auto at = s.find("%d");
    if (at == std::string::npos) return {s};
    std::vector<std::string> out;
    for (int d = 0; d <= 9; ++d) {
        for (const auto& rest : expand(s.substr(at + 2)))
            out.push_back(s.substr(0, at) + std::to_string(d) + rest);
    }
    return out;
}

bool prefixInPack(const std::string& prefix) {
    const auto stem = fs::path(prefix).filename().string();
    for (const auto& root : {packDir(), packDir() / "lang" / languages().front()}) {
        const auto dir = (root / prefix).parent_path();
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().rfind(stem, 0) == 0) return true;
        }
    }
    return false;
}

}  // namespace

TEST(SourceNames, FindsEveryAssetNamedInTheGameInThePack) {
    const auto game = fs::path(TILEPOP_SOURCE_DIR) / "game";
    ASSERT_TRUE(fs::is_directory(game)) << game;
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    int names = 0;
    for (const auto& e : fs::recursive_directory_iterator(game)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const auto bytes = readBytes(e.path());
        const std::string text(bytes.begin(), bytes.end());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string s = (*it)[1];
            if (!looksLikeAsset(s) || s.find(' ') != std::string::npos) continue;
            ++names;
            const auto where = fs::relative(e.path(), TILEPOP_SOURCE_DIR).string();
            if (!hasExtension(s) && s.find("%d") == std::string::npos) {
                // A prefix such as "pop/images/b" that the code completes with a digit and ".png".
                EXPECT_TRUE(prefixInPack(s)) << where << ": nothing in the pack starts with " << s;
                continue;
            }
            if (!hasExtension(s)) continue;
            // A "%d" name stands for a numbered family; the code picks the numbers, so one of them must
            // exist.
            const auto candidates = expand(s);
            bool found = false;
            for (const auto& name : candidates) found = found || fs::is_regular_file(packFile(name));
            EXPECT_TRUE(found) << where << " names " << s;
        }
    }
    RecordProperty("asset_names", names);
}
