/*
 * Checks how the desktop program reads its command line, first through the parser and then through
 * the built program. parseOptions answers with one of three things: the options, a string saying
 * why the line was refused, or the help text. Tests of good lines go through parsed, which unwraps
 * the options, while tests of refusals and help look at the answer directly. The debug variable is
 * tested by changing this process's own environment, which the test leaves unset at its end.
 */
#include "DesktopOptions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// Unwraps a line expected to be good. A refusal is recorded as a failure with its reason, and
// default options are returned so that the calling test can run on.
desktop::DesktopOptions parsed(const std::vector<std::string>& args) {
    auto result = desktop::parseOptions(args);
    if (auto* why = std::get_if<std::string>(&result)) ADD_FAILURE() << *why;
    return std::holds_alternative<desktop::DesktopOptions>(result) ? std::get<desktop::DesktopOptions>(result)
                                                                   : desktop::DesktopOptions{};
}

TEST(DesktopOptions, TheWindowOpensAtTheGameDefaultAndResizesFreelyUnlessAsked) {
    const auto o = parsed({});
    // An empty size is how a launch without --size differs from one that asked for a size.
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
    // In turn: no height at all, nothing after the x, a width of zero, and no number.
    for (const char* bad : {"1280", "1280x", "0x720", "big"}) {
        auto result = desktop::parseOptions({"--size", bad});
        auto* why = std::get_if<std::string>(&result);
        ASSERT_NE(why, nullptr) << bad;
        EXPECT_NE(why->find("--size"), std::string::npos) << *why;
    }
    // An option that ends the line without its value is refused, not ignored.
    EXPECT_TRUE(std::holds_alternative<std::string>(desktop::parseOptions({"--size"})));
}

TEST(DesktopOptions, EveryValueIsReadAndALaterOneWins) {
    // --board and --data are each given twice, so treasure and /tmp/a must give way to continue
    // and /tmp/b. The last argument also covers the --name=value spelling.
    const auto o = parsed({"--data", "/tmp/a", "--assets", "/tmp/pack", "--quit-after", "1.5", "--screenshot",
                           "last.png", "--board", "treasure", "--board", "continue", "--data=/tmp/b"});
    EXPECT_EQ(o.dataDir, "/tmp/b");
    EXPECT_EQ(o.assetDir, "/tmp/pack");
    // 1.5 has an exact binary form, so comparing for equality holds here.
    EXPECT_EQ(o.quitAfter, 1.5);
    EXPECT_EQ(o.screenshot, "last.png");
    EXPECT_EQ(o.board, "continue");
}

TEST(DesktopOptions, ABadCommandLineIsRefusedWithTheOptionAndTheValue) {
    // says need only occur somewhere in the refusal: the first two cases fix the wording with the
    // bad value quoted, the others just the option or stray word.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // inf and nan are spellings the C library's number parsing accepts, so turning away text that
    // is not a number would not be enough to refuse them.
    const Case cases[] = {
        {{"--board", "arcade"}, "--board: want classic, treasure or continue, not \"arcade\""},
        {{"--quit-after", "soon"}, "--quit-after: not a number of seconds: \"soon\""},
        {{"--quit-after", "-1"}, "--quit-after"},
        {{"--quit-after", "inf"}, "--quit-after"},
        {{"--quit-after", "nan"}, "--quit-after"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"extra"}, "extra"},
        {{"--data"}, "--data"},
    };
    for (const Case& c : cases) {
        auto result = desktop::parseOptions(c.args);
        auto* why = std::get_if<std::string>(&result);
        ASSERT_NE(why, nullptr) << c.says;
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;
    }
}

TEST(DesktopOptions, HelpListsEveryOption) {
    for (const char* ask : {"--help", "-h"}) {
        auto result = desktop::parseOptions({ask});
        // Help is an answer of its own, neither options nor a refusal.
        auto* help = std::get_if<desktop::Help>(&result);
        ASSERT_NE(help, nullptr) << ask;
        for (const char* option : {"--data", "--assets", "--board", "--size", "--keep-aspect", "--quit-after",
                                   "--screenshot", "--verbose", "TILEPOP_DEBUG"})
            EXPECT_NE(help->text.find(option), std::string::npos) << option << "\n" << help->text;
    }
}

TEST(DesktopOptions, TheEnvironmentAsksForDebugWithAnythingButNothingOrZero) {
    struct Case {
        const char* value;  // nullptr: unset
        bool asks;
    };
    for (const Case& c :
         {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true}, Case{"yes", true}}) {
        // setenv needs a string, so null stands for removing the variable. Set but empty is a
        // separate case with the same answer as unset.
        if (c.value)
            ::setenv("TILEPOP_DEBUG", c.value, 1);
        else
            ::unsetenv("TILEPOP_DEBUG");
        EXPECT_EQ(desktop::debugRequested(), c.asks) << (c.value ? c.value : "(unset)");
    }
    ::unsetenv("TILEPOP_DEBUG");
}

// The program itself, before it opens any window.
std::string runProgram(const std::string& args, int& status) {
    // The shell splits args at spaces, so they need quoting if a value holds one. Joining stderr
    // to stdout lets one string carry both help and refusals.
    const std::string command = std::string(TILEPOP_BINARY_DIR) + "/desktop/tilepop " + args + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    // Without a pipe status keeps the caller's value, which is why the caller starts it at -1.
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // The output is read to its end first; closing the pipe early could end the program with
    // SIGPIPE and spoil its status.
    const int raw = pclose(pipe);
    // pclose gives a wait status, not an exit code, so it is decoded; an end by signal becomes -1.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(DesktopProgram, PrintsItsHelpOrRefusesABadCommandLineWithStatusTwo) {
    int status = -1;
    EXPECT_NE(runProgram("--help", status).find("--keep-aspect"), std::string::npos);
    EXPECT_EQ(status, 0);
    const std::string refused = runProgram("--size big", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(refused.find("tilepop: --size: not a window size WxH in pixels: \"big\""), std::string::npos)
        << refused;
}

}  // namespace
