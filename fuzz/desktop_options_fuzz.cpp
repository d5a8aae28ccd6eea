// The desktop's command line: any arguments (split at NUL bytes) give options within their ranges
// or a reason, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "DesktopOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);  // the arguments after the program's name
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    auto parsed = desktop::parseOptions(args);
    if (const auto* why = std::get_if<std::string>(&parsed)) {
        if (why->empty()) std::abort();
        return 0;
    }
    if (const auto* help = std::get_if<desktop::Help>(&parsed)) {
        if (help->text.empty()) std::abort();
        return 0;
    }
    const auto& options = std::get<desktop::DesktopOptions>(parsed);
    if (options.quitAfter && !(std::isfinite(*options.quitAfter) && *options.quitAfter >= 0)) std::abort();
    if (options.size && !(options.size->width >= 1 && options.size->height >= 1)) std::abort();
    if (options.board && *options.board != "classic" && *options.board != "treasure" &&
        *options.board != "continue")
        std::abort();
    return 0;
}
