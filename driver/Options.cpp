/*
 * Turns the driver's command line into Options and Options back into a command line. parseOptions
 * lets describe declare the options, whose readers write into one Options object while CLI11
 * parses, and returns that object, the help text or an error message. A reader reports a bad value
 * by returning a sentence, which addValue throws as CLI11's exception and parseOptions catches as
 * text. toArguments does the reverse, so what it writes must be a form the matching reader
 * accepts.
 */
#include "Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>

#include "Parse.h"
#include "stage/Viewport.h"

namespace driver {

namespace {

// Reads one option's value into the options, or returns why it cannot.
using Reader = std::function<std::optional<std::string>(const std::string&)>;

// Adds an option with a value; a later one wins over an earlier one, as the hand-written parser did.
CLI::Option* addValue(CLI::App& app, const std::string& name, const std::string& what, Reader read) {
    auto* option = app.add_option_function<std::string>(
        name,
        [name, read](const std::string& value) {
            // ValidationError is a kind of ParseError, so parseOptions catches it and returns its
            // text.
            if (auto why = read(value)) throw CLI::ValidationError(name, *why);
        },
        what);
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    return option;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Builds the command line's description around the options it fills.
void describe(CLI::App& app, Options& o) {
    app.footer(
        "The script is one command a line (driver/README.md); a bad line stops the run with status 2.");
    addValue(app, "--data", "writable folder of the game (default: a fresh one, removed at the end)",
             [&o](const std::string& v) -> std::optional<std::string> {
                 // Refused because toArguments treats an empty folder name as one that was not
                 // given.
                 if (v.empty()) return "empty folder name";
                 o.dataDir = v;
                 return std::nullopt;
             })
        ->type_name("DIR");
    addValue(app, "--seed", "seed of the game's random generator at every launch",
             [&o](const std::string& v) -> std::optional<std::string> {
                 auto n = parseInteger(v);
                 // Negative numbers are stopped before the cast below, which would turn -1 into
                 // the largest uint64_t.
                 if (!n || *n < 0) return "not a whole number: " + quoted(v);
                 o.seed = static_cast<uint64_t>(*n);
                 return std::nullopt;
             })
        ->type_name("N");
    addValue(app, "--date", "the local date the game sees (default: today)",
             [&o](const std::string& v) -> std::optional<std::string> {
                 o.date = parseDate(v);
                 if (!o.date) return "not a date YYYYMMDD: " + quoted(v);
                 return std::nullopt;
             })
        ->type_name("YYYYMMDD");
    addValue(app, "--music", "the payment library's music flag",
             [&o](const std::string& v) -> std::optional<std::string> {
                 if (v != "on" && v != "off") return "want on or off, not " + quoted(v);
                 o.music = v == "on";
                 return std::nullopt;
             })
        ->type_name("on|off");
    addValue(app, "--user-id",
             "the user id the payment library reports (default: made once, kept in the folder)",
             [&o](const std::string& v) -> std::optional<std::string> {
                 auto n = parseInteger(v);
                 // 2147483647 is the largest 32-bit int, so the cast below cannot change the
                 // value.
                 if (!n || *n < 0 || *n > 2147483647) return "not a user id: " + quoted(v);
                 o.userId = static_cast<int>(*n);
                 return std::nullopt;
             })
        ->type_name("N");
    addValue(app, "--screen", "the device frame in pixels (default 640x1136)",
             [&o](const std::string& v) -> std::optional<std::string> {
                 auto size = stage::parseFrameSize(v);
                 if (!size) return "not a frame size WxH in pixels: " + quoted(v);
                 o.screen = *size;
                 return std::nullopt;
             })
        ->type_name("WxH");
    addValue(app, "--lang", "the phone's language, shown until the player picks one in the game (default en)",
             [&o](const std::string& v) -> std::optional<std::string> {
                 if (v != "zh-CN" && v != "en") return "want zh-CN or en, not " + quoted(v);
                 o.language = v;
                 return std::nullopt;
             })
        ->type_name("zh-CN|en");
    // Required, so a command line without a script ends in an error message. It has no dashes in
    // its name, which makes it positional.
    app.add_option("script", o.script, "the script to run, or - for standard input, read as lines arrive")
        ->type_name("SCRIPT|-")
        ->required();

    // What a crash-restart carries over; not for people, so not in the help.
    const std::string carried;
    app.add_flag("--temporary-data", o.temporaryData)->group(carried);
    addValue(app, "--first-line", "", [&o](const std::string& v) -> std::optional<std::string> {
        auto n = parseInteger(v);
        // Script lines count from 1, the value that toArguments leaves out.
        if (!n || *n < 1) return "not a line number: " + quoted(v);
        o.firstLine = *n;
        return std::nullopt;
    })->group(carried);
    addValue(app, "--pay", "", [&o](const std::string& v) -> std::optional<std::string> {
        // The names are checked here and stored as text; toArguments writes them back unchanged.
        if (v != "success" && v != "fail" && v != "cancel" && v != "duplicate" && v != "after-restart")
            return "want success, fail, cancel, duplicate or after-restart, not " + quoted(v);
        o.pay = v;
        return std::nullopt;
    })->group(carried);
    addValue(app, "--pay-delay", "", [&o](const std::string& v) -> std::optional<std::string> {
        auto s = parseNumber(v);
        if (!s || *s < 0) return "not a number of seconds: " + quoted(v);
        o.payDelay = *s;
        return std::nullopt;
    })->group(carried);
    addValue(app, "--exit-answer", "", [&o](const std::string& v) -> std::optional<std::string> {
        if (v != "yes" && v != "no") return "want yes or no, not " + quoted(v);
        o.exitAnswer = v;
        return std::nullopt;
    })->group(carried);
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    Options o;
    CLI::App app("Runs tilepop headless under a script, as a phone would launch it.", "tilepop-driver");
    describe(app, o);
    // CLI11 takes the arguments of a vector from its back, so they are handed over last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler has to come before the general one or
        // --help would be reported as a mistake.
        return Help{app.help()};
    } catch (const CLI::ParseError& e) {
        return std::string(e.what());
    }
    return o;
}

// Writes the options so that parseOptions reads the same values back. Those not set, or equal to
// their defaults, are left out.
std::vector<std::string> toArguments(const Options& o) {
    std::vector<std::string> out;
    // NAME=VALUE keeps a value that starts with a dash a value.
    auto add = [&](const char* name, const std::string& value) {
        out.push_back(std::string(name) + "=" + value);
    };
    if (!o.dataDir.empty()) add("--data", o.dataDir);
    if (o.temporaryData) out.emplace_back("--temporary-data");
    if (o.seed) add("--seed", std::to_string(*o.seed));
    if (o.date) {
        char buf[16];
        // The zero padding keeps the eight digits the reader expects: month 3 is written as 03.
        // They fit in the buffer with their closing null.
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", o.date->year, o.date->month, o.date->day);
        add("--date", buf);
    }
    if (o.music) add("--music", *o.music ? "on" : "off");
    if (o.userId) add("--user-id", std::to_string(*o.userId));
    // Compared with a fresh Options, so a change of the default size needs no change here. The
    // casts write whole pixels, as in 640x1136, without the decimals of a float.
    if (o.screen != Options{}.screen)
        add("--screen", std::to_string(static_cast<int>(o.screen.width)) + "x" +
                            std::to_string(static_cast<int>(o.screen.height)));
    if (o.language != Options{}.language) add("--lang", o.language);
    if (o.firstLine != 1) add("--first-line", std::to_string(o.firstLine));
    if (o.pay) add("--pay", *o.pay);
    if (o.payDelay) {
        char buf[64];
        // Seventeen significant digits bring back exactly the same double: 0.1 is written as
        // 0.10000000000000001. std::to_string would keep just six decimals.
        std::snprintf(buf, sizeof buf, "%.17g", *o.payDelay);
        add("--pay-delay", buf);
    }
    if (o.exitAnswer) add("--exit-answer", *o.exitAnswer);
    // After "--" the script's name is never read as an option.
    out.emplace_back("--");
    // Last, as the "--" before it ends the options.
    out.push_back(o.script);
    return out;
}

}  // namespace driver
