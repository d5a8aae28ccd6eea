#pragma once
// The driver's command line. The settings a script changes are options too, so that a driver that
// re-executes itself (crash-restart) carries them over.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "stage/Clock.h"
#include "stage/Types.h"

namespace driver {

struct Options {
    std::string dataDir;         // "" until chosen; the driver makes a fresh folder then
    bool temporaryData = false;  // the driver made dataDir and removes it at the end
    std::optional<uint64_t> seed;
    std::optional<stage::LocalDate> date;
    std::optional<bool> music;
    std::optional<int> userId;
    stage::Size screen{640, 1136};  // the device frame, pixels
    std::string language = "en";    // the phone's language: "zh-CN" or "en"
    std::string script;             // "-" is standard input

    // Carried over a crash-restart.
    long long firstLine = 1;  // number of the script's next line
    std::optional<std::string> pay;
    std::optional<double> payDelay;
    std::optional<std::string> exitAnswer;
};

// The text --help prints.
struct Help {
    std::string text;
};

// What a command line asks for: a run, the help text, or nothing, for the reason given.
using ParsedOptions = std::variant<Options, Help, std::string>;

// Parses the arguments after the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);
// Writes options back as arguments (parseOptions(toArguments(o)) gives o).
std::vector<std::string> toArguments(const Options& options);

}  // namespace driver
