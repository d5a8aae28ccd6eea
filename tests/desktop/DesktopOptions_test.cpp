#include "DesktopOptions.h"

#include <gtest/gtest.h>

namespace {

desktop::DesktopOptions parsed(const std::vector<std::string>& args) {
    auto result = desktop::parseOptions(args);
    if (auto* why = std::get_if<std::string>(&result)) ADD_FAILURE() << *why;
    return std::holds_alternative<desktop::DesktopOptions>(result) ? std::get<desktop::DesktopOptions>(result)
                                                                   : desktop::DesktopOptions{};
}

TEST(DesktopOptions, TheWindowOpensAtTheGameDefaultAndResizesFreelyUnlessAsked) {
    const auto o = parsed({});
    EXPECT_FALSE(o.size.has_value());
    EXPECT_FALSE(o.keepAspect);
}

TEST(DesktopOptions, SizeAndKeepAspectAreRead) {
    const auto o = parsed({"--size", "1280x720", "--keep-aspect", "--board", "classic"});
    EXPECT_EQ(o.size, (stage::Size{1280, 720}));
    EXPECT_TRUE(o.keepAspect);
    EXPECT_EQ(o.board, "classic");
}

TEST(DesktopOptions, VerboseAsksForTheDebugTraces) {
    EXPECT_FALSE(parsed({}).verbose);
    EXPECT_TRUE(parsed({"--board", "classic", "--verbose"}).verbose);
}

TEST(DesktopOptions, ABadSizeIsNamed) {
    for (const char* bad : {"1280", "1280x", "0x720", "big"}) {
        auto result = desktop::parseOptions({"--size", bad});
        auto* why = std::get_if<std::string>(&result);
        ASSERT_NE(why, nullptr) << bad;
        EXPECT_NE(why->find("--size"), std::string::npos) << *why;
    }
    EXPECT_TRUE(std::holds_alternative<std::string>(desktop::parseOptions({"--size"})));
}

}  // namespace
