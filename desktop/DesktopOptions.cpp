/*
 * Turns the command line into a DesktopOptions, a help text or a one-line reason for refusing it.
 * parseOptions makes an empty options object, has describe register a reader for each option that
 * takes a value, and then runs the parser, which calls those readers to fill the object. A reader
 * that refuses a value returns its reason; addValue throws that as a parse error, and parseOptions
 * catches it and returns the text. The options are therefore returned only when the whole line was
 * accepted.
 */
#include "DesktopOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "stage/FileUtils.h"
#include "stage/Viewport.h"

namespace desktop {

namespace {

// Reads one option's value into the options, or returns why it cannot.
using Reader = std::function<std::optional<std::string>(const std::string&)>;

// Adds an option with a value; a later one wins over an earlier one, as the hand-written parser did.
CLI::Option* addValue(CLI::App& app, const std::string& name, const std::string& what, Reader read) {
    auto* option = app.add_option_function<std::string>(
        name,
        [name, read](const std::string& value) {
            // Throwing is how a callback makes CLI11 stop the parse; the option's name goes in
            // front of the reason in the error text.
            if (auto why = read(value)) throw CLI::ValidationError(name, *why);
        },
        what);
    // The reader sees just the last value, so in "--lang xx --lang en" the bad "xx" goes
    // unreported and en is used. Without this policy CLI11 would refuse the repeated option.
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    return option;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The readers and flags keep references to o and write to it during the parse, so o must stay
// alive and in place until app.parse has returned.
void describe(CLI::App& app, DesktopOptions& o) {
    app.footer(
        "The mouse is the touch, Escape the back key. TILEPOP_DEBUG=1 in the environment also turns on\n"
        "the debug traces; TILEPOP_PAY and TILEPOP_EXIT answer purchases and the exit question\n"
        "(payment/README.md).");
    addValue(app, "--data",
             "the game's data folder (default: $XDG_DATA_HOME/tilepop, else ~/.local/share/tilepop)",
             [&o](const std::string& v) -> std::optional<std::string> {
                 o.dataDir = v;
                 return std::nullopt;
             })
        ->type_name("DIR");
    addValue(app, "--assets", "an asset pack to play with instead of the built one",
             [&o](const std::string& v) -> std::optional<std::string> {
                 o.assetDir = v;
                 return std::nullopt;
             })
        ->type_name("DIR");
    addValue(app, "--board", "start straight on a board, or continue the saved level",
             [&o](const std::string& v) -> std::optional<std::string> {
                 if (v != "classic" && v != "treasure" && v != "continue")
                     return "want classic, treasure or continue, not " + quoted(v);
                 o.board = v;
                 return std::nullopt;
             })
        ->type_name("classic|treasure|continue");
    addValue(app, "--size",
             "the window's size in pixels (default: its last size, else 85 % of the screen's height)",
             [&o](const std::string& v) -> std::optional<std::string> {
                 // A text that cannot be read leaves size empty, and the parse then fails, so an
                 // empty size in returned options means that --size was not given.
                 o.size = stage::parseFrameSize(v);
                 if (!o.size) return "not a window size WxH in pixels: " + quoted(v);
                 return std::nullopt;
             })
        ->type_name("WxH");
    app.add_flag("--keep-aspect", o.keepAspect, "keep the window's shape while it is resized");
    addValue(app, "--lang",
             "the language of the game in place of the locale's (LC_ALL, LC_MESSAGES, LANG: Chinese for zh, "
             "else English); the one the player picks in the game wins over both",
             [&o](const std::string& v) -> std::optional<std::string> {
                 if (v != "zh-CN" && v != "en") return "want zh-CN or en, not " + quoted(v);
                 o.language = v;
                 return std::nullopt;
             })
        ->type_name("zh-CN|en");
    addValue(app, "--quit-after", "end after this long, as if the window closed",
             [&o](const std::string& v) -> std::optional<std::string> {
                 double s = 0;
                 auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
                 // from_chars stops at the first character it cannot use, so the end check refuses
                 // "5s", which would otherwise count as 5. It also accepts "inf" and "nan", hence
                 // the isfinite test; an empty text or one out of range such as "1e999" sets ec.
                 // Zero is allowed.
                 if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(s) || s < 0)
                     return "not a number of seconds: " + quoted(v);
                 o.quitAfter = s;
                 return std::nullopt;
             })
        ->type_name("SECONDS");
    addValue(app, "--screenshot", "with --quit-after, save the last frame as a PNG",
             [&o](const std::string& v) -> std::optional<std::string> {
                 o.screenshot = v;
                 return std::nullopt;
             })
        ->type_name("FILE.png");
    app.add_flag("--verbose", o.verbose, "add the game's debug traces to the warnings and errors on stderr");
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    CLI::App app("Tile Pop, the tile-popping puzzle game, in a window.", kAppName);
    describe(app, o);
    // CLI11 takes the arguments of a vector from its back, so the first one must come last:
    // {"--size", "640x1136"} is passed as {"640x1136", "--size"}.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return Help{app.help()};
    } catch (const CLI::ParseError& e) {
        return std::string(e.what());
    }
    return o;
}

std::string defaultDataDir() {
    return stage::FileUtils::userDataFolder(kAppName);
}

bool debugRequested() {
    const char* value = std::getenv("TILEPOP_DEBUG");
    // Only the exact text "0" turns the traces off; "00" or "false" still turns them on.
    return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace desktop
