// The driver's script and command line: any bytes, split into lines and into arguments, parse to a
// command or a reason, never a crash; a command line that parses writes back to the same options.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Options.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        driver::ParsedLine parsed = driver::parseLine(line);
        if (auto* why = std::get_if<std::string>(&parsed); why && why->empty()) std::abort();
        std::string word;
        for (char c : line) {
            if (c == ' ') {
                if (!word.empty()) words.push_back(std::move(word));
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty()) words.push_back(word);
        start = end + 1;
    }
    auto options = driver::parseOptions(words);
    if (auto* parsed = std::get_if<driver::Options>(&options)) {
        auto again = driver::parseOptions(driver::toArguments(*parsed));
        if (!std::holds_alternative<driver::Options>(again)) std::abort();
        if (driver::toArguments(std::get<driver::Options>(again)) != driver::toArguments(*parsed))
            std::abort();
    }
    return 0;
}
