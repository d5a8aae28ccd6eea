/*
 * Checks how the driver reads one script line and its own command line, without starting the game.
 * parseLine gives a Command, nothing at all for a blank or comment line, or a string with the
 * reason for refusing it; parseOptions likewise gives Options, Help or a reason. The tests pick
 * the alternative out of the variant before looking inside. Options are also sent through
 * toArguments and back through parseOptions, since a crash-restart hands the settings on as
 * arguments and a lost or altered one would change the rest of the run.
 */
#include "Script.h"

#include <gtest/gtest.h>

#include "Options.h"

using driver::Command;
using driver::parseLine;
using Op = Command::Op;

TEST(Script, ReadsEveryCommandWithItsArguments) {
    struct Case {
        const char* line;
        Op op;
        // The defaults are expectations too: every field is compared for every line, so a command
        // must leave the fields it does not use at zero or empty.
        double seconds = 0;
        long long count = 0;
        double x = 0, y = 0;
        const char* text = "";
    };
    // Some rows fix less obvious rules. A named key is turned into its code in count (back is 6)
    // while text keeps the word as written. A snapshot path may contain spaces. A frame size is
    // stored in x and y. Spaces around a command and a comment after it are dropped, and
    // coordinates may be negative.
    const Case cases[] = {
        {"wait 1.5", Op::Wait, 1.5},
        {"frames 12", Op::Frames, 0, 12},
        {"tap 320 568.5", Op::Tap, 0, 0, 320, 568.5},
        {"  down 1 2  ", Op::Down, 0, 0, 1, 2},
        {"move -5 7", Op::Move, 0, 0, -5, 7},
        {"up 3 4 # lift", Op::Up, 0, 0, 3, 4},
        {"cancel", Op::Cancel},
        {"tap-name Button_start", Op::TapName, 0, 0, 0, 0, "Button_start"},
        {"key back", Op::Key, 0, 6, 0, 0, "back"},
        {"key 59", Op::Key, 0, 59, 0, 0, "59"},
        {"pay fail", Op::Pay, 0, 0, 0, 0, "fail"},
        {"pay-delay 0", Op::PayDelay, 0},
        {"exit-answer yes", Op::ExitAnswer, 0, 0, 0, 0, "yes"},
        {"background", Op::Background},
        {"foreground", Op::Foreground},
        {"restart", Op::Restart},
        {"crash-restart", Op::CrashRestart},
        {"dump", Op::Dump},
        {"snapshot out/my board.png", Op::Snapshot, 0, 0, 0, 0, "out/my board.png"},
        {"screen 1280x720", Op::Screen, 0, 0, 1280, 720},
        {"tap-pixel 640.5 12", Op::TapPixel, 0, 0, 640.5, 12},
    };
    for (const Case& c : cases) {
        auto parsed = parseLine(c.line);
        auto* cmd = std::get_if<Command>(&parsed);
        // get_if gives null when the line was refused or taken as blank, so the test has to stop
        // here before cmd is used.
        ASSERT_NE(cmd, nullptr) << c.line;
        EXPECT_EQ(cmd->op, c.op) << c.line;
        EXPECT_DOUBLE_EQ(cmd->seconds, c.seconds) << c.line;
        EXPECT_EQ(cmd->count, c.count) << c.line;
        EXPECT_DOUBLE_EQ(cmd->x, c.x) << c.line;
        EXPECT_DOUBLE_EQ(cmd->y, c.y) << c.line;
        EXPECT_EQ(cmd->text, c.text) << c.line;
    }
}

TEST(Script, ReadsACalendarDate) {
    // 2024 is a leap year, so 29 February exists; a plain limit of 28 days would refuse it.
    auto parsed = parseLine("date 20240229");
    auto* cmd = std::get_if<Command>(&parsed);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->date, (stage::LocalDate{2024, 2, 29}));
}

TEST(Script, SkipsBlankLinesAndComments) {
    // A lone "\r" is what an empty line of a file with Windows line ends leaves once the newline
    // is removed; it must count as blank, not as an unknown command.
    for (const char* line : {"", "   ", "# a comment", "  # indented comment", "\r"})
        EXPECT_TRUE(std::holds_alternative<std::monostate>(parseLine(line))) << line;
}

TEST(Script, NamesWhatIsWrongWithABadLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Command names are case-sensitive. "nan" and -1 are refused for a wait even though common
    // number parsers accept both. The count of twenty nines is beyond the range of a 64-bit
    // integer and must be refused, not wrapped or clamped. "screen 1280 720" is reported for its
    // extra word, not for 1280 being no frame size.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"Dump", "unknown command"},
        {"wait", "missing argument"},
        {"wait 1.5s", "not a number"},
        {"wait -1", "not a number"},
        {"wait nan", "not a number"},
        {"frames 2.5", "not a whole number"},
        {"frames 99999999999999999999", "not a whole number"},
        {"tap 10", "missing argument"},
        {"tap 10 y", "not a number: \"y\""},
        {"tap 1 2 3", "unexpected \"3\""},
        {"dump now", "unexpected"},
        {"key", "missing argument"},
        {"key home", "key code"},
        {"pay ask", "success, fail, cancel, duplicate or after-restart"},
        {"exit-answer maybe", "yes or no"},
        {"date 20230230", "not a date"},
        {"date 2023-01-01", "not a date"},
        {"snapshot", "missing argument"},
        {"tap-name", "missing argument"},
        {"screen 1280", "not a frame size"},
        {"screen 1280 720", "unexpected"},
        {"tap-pixel 3", "missing argument"},
    };
    for (const Case& c : cases) {
        auto parsed = parseLine(c.line);
        auto* why = std::get_if<std::string>(&parsed);
        ASSERT_NE(why, nullptr) << c.line;
        // Only a part of the message is compared, so the wording around it can change freely.
        EXPECT_NE(why->find(c.says), std::string::npos) << c.line << " -> " << *why;
    }
}

TEST(Options, SurviveTheTripThroughArguments) {
    auto parsed = driver::parseOptions({"--data", "/tmp/d", "--seed", "42", "--date", "20250101", "--music",
                                        "off", "--user-id", "12345678", "--screen", "1280x720", "--lang",
                                        "zh-CN", "script.txt"});
    // The text after << is evaluated only when the check fails. On success parsed holds Options,
    // and std::get<std::string> would throw.
    ASSERT_TRUE(std::holds_alternative<driver::Options>(parsed)) << std::get<std::string>(parsed);
    driver::Options o = std::get<driver::Options>(parsed);
    // These four are set on the struct instead of being parsed, so toArguments has to write them
    // out by itself for the second parse to find them.
    o.firstLine = 9;
    o.pay = "cancel";
    o.payDelay = 0.35;
    o.exitAnswer = "yes";
    auto again = driver::parseOptions(driver::toArguments(o));
    ASSERT_TRUE(std::holds_alternative<driver::Options>(again));
    const driver::Options& b = std::get<driver::Options>(again);
    EXPECT_EQ(b.dataDir, "/tmp/d");
    EXPECT_EQ(b.seed, 42u);
    EXPECT_EQ(b.date, (stage::LocalDate{2025, 1, 1}));
    EXPECT_EQ(b.music, false);
    EXPECT_EQ(b.userId, 12345678);
    EXPECT_EQ(b.screen, (stage::Size{1280, 720}));
    EXPECT_EQ(b.language, "zh-CN");
    EXPECT_EQ(b.script, "script.txt");
    EXPECT_EQ(b.firstLine, 9);
    EXPECT_EQ(b.pay, "cancel");
    // This compares doubles exactly: the delay must be written with enough digits for 0.35 to come
    // back as the same value.
    EXPECT_EQ(b.payDelay, 0.35);
    EXPECT_EQ(b.exitAnswer, "yes");
}

TEST(Options, ValuesThatLookLikeOptionsSurviveTheTrip) {
    driver::Options o;
    // Both values begin with a dash. Written out without care, the script name would be read back
    // as an unknown option, and the restart would fail on its own arguments.
    o.dataDir = "-d";
    o.script = "--odd-name";
    auto again = driver::parseOptions(driver::toArguments(o));
    ASSERT_TRUE(std::holds_alternative<driver::Options>(again)) << std::get<std::string>(again);
    EXPECT_EQ(std::get<driver::Options>(again).dataDir, "-d");
    EXPECT_EQ(std::get<driver::Options>(again).script, "--odd-name");
}

TEST(Options, EveryPayModeOfTheScriptSurvivesACrashRestart) {
    // These are the five modes that the script's pay command lists when it refuses a word; a mode
    // added there belongs here too.
    for (const char* mode : {"success", "fail", "cancel", "duplicate", "after-restart"}) {
        driver::Options o;
        o.script = "-";
        o.pay = mode;
        auto again = driver::parseOptions(driver::toArguments(o));
        ASSERT_TRUE(std::holds_alternative<driver::Options>(again))
            << mode << ": " << std::get<std::string>(again);
        EXPECT_EQ(std::get<driver::Options>(again).pay, mode);
    }
}

TEST(Options, RefuseBadValues) {
    // The rows cover a missing script, a missing value, an unknown option and a second script as
    // well as bad values. "0x720" has the right form but no width, and "zh_CN" has an underscore
    // where a hyphen is needed.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--seed", "x", "-"},
        {"--seed", "-1", "-"},
        {"--date", "2023131", "-"},
        {"--music", "maybe", "-"},
        {"--user-id", "9999999999", "-"},
        {"--screen", "1280", "-"},
        {"--screen", "0x720", "-"},
        {"--lang", "zh_CN", "-"},
        {"--data"},
        {"--colour", "red", "-"},
        {"a.txt", "b.txt"},
    };
    for (const auto& args : cases)
        EXPECT_TRUE(std::holds_alternative<std::string>(driver::parseOptions(args)));
}

TEST(Options, NameTheOptionAndTheValueTheyRefuse) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Expected texts include the option's name, because the reason is all the user gets to find
    // the wrong argument. An empty folder name is refused outright.
    const Case cases[] = {
        {{"--seed", "x", "-"}, "--seed: not a whole number: \"x\""},
        {{"--date", "20230230", "-"}, "--date: not a date YYYYMMDD: \"20230230\""},
        {{"--music", "maybe", "-"}, "--music: want on or off, not \"maybe\""},
        {{"--screen", "1280", "-"}, "--screen: not a frame size"},
        {{"--data", "", "-"}, "--data: empty folder name"},
        {{"--seed"}, "--seed"},
        {{"--colour", "red", "-"}, "--colour"},
        {{"a.txt", "b.txt"}, "b.txt"},
        {{}, "script"},
    };
    for (const Case& c : cases) {
        auto parsed = driver::parseOptions(c.args);
        auto* why = std::get_if<std::string>(&parsed);
        ASSERT_NE(why, nullptr) << c.says;
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;
    }
}

TEST(Options, HelpListsThePeoplesOptionsButNotTheOnesACrashRestartCarries) {
    // Help needs no script.
    for (const char* ask : {"--help", "-h"}) {
        // A command line without a script is otherwise an error, so asking for help has to be
        // settled before that check.
        auto parsed = driver::parseOptions({ask});
        auto* help = std::get_if<driver::Help>(&parsed);
        ASSERT_NE(help, nullptr) << ask;
        for (const char* shown : {"--data", "--seed", "--date", "--music", "--user-id", "--screen", "SCRIPT"})
            EXPECT_NE(help->text.find(shown), std::string::npos) << shown << "\n" << help->text;
        // The search is for substrings, so "--pay" also rules out any longer option name that
        // begins with it.
        for (const char* hidden : {"--temporary-data", "--first-line", "--pay", "--exit-answer"})
            EXPECT_EQ(help->text.find(hidden), std::string::npos) << hidden << "\n" << help->text;
    }
}
