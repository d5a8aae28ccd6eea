#include "settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sfunityoffline {

std::optional<PayMode> parsePayMode(std::string_view text) {
    if (text == "success") return PayMode::Success;
    if (text == "fail") return PayMode::Fail;
    if (text == "cancel") return PayMode::Cancel;
    if (text == "ask") return PayMode::Ask;
    if (text == "duplicate") return PayMode::Duplicate;
    if (text == "after-restart") return PayMode::AfterRestart;
    return std::nullopt;
}

std::optional<ExitMode> parseExitMode(std::string_view text) {
    if (text == "yes") return ExitMode::Yes;
    if (text == "no") return ExitMode::No;
    if (text == "ask") return ExitMode::Ask;
    return std::nullopt;
}

namespace detail {

namespace {

std::optional<bool> parseOnOff(std::string_view text) {
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

std::optional<double> parseSeconds(std::string_view text) {
    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
#else
    // emscripten's libc++ reads no reals through <charconv>; strtod does, less strictly, so the
    // forms it alone accepts are turned away first.
    const std::string copy(text);
    if (copy.empty() || copy.find_first_of(" \t\n\r\f\v+xX") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
#endif
    return value;
}

// Reads one variable into value through parse; unset leaves value alone, a bad value is logged.
template <typename T, typename Parse>
void readVariable(const char* name, const char* expected, Parse parse, T& value, Log& log) {
    const char* raw = std::getenv(name);
    if (raw == nullptr) return;
    if (const auto parsed = parse(std::string_view(raw))) {
        value = *parsed;
    } else {
        log.write(std::string(name) + "=\"" + printable(raw) + "\" is not " + expected +
                  "; keeping the default");
    }
}

}  // namespace

Settings settingsFromEnvironment(Log& log) {
    Settings settings;
    readVariable("TILEPOP_PAY", "success, fail, cancel, ask, duplicate or after-restart", parsePayMode,
                 settings.payMode, log);
    readVariable("TILEPOP_EXIT", "yes, no or ask", parseExitMode, settings.exitMode, log);
    readVariable("TILEPOP_MUSIC", "on or off", parseOnOff, settings.musicEnabled, log);
    readVariable("TILEPOP_PAY_DELAY", "a number of seconds", parseSeconds, settings.delaySeconds, log);
    settings.delaySeconds = checkedDelay(settings.delaySeconds, log);
    return settings;
}

double checkedDelay(double seconds, Log& log) {
    if (std::isnan(seconds)) seconds = 0;
    if (seconds >= 0 && seconds <= kMaxDelaySeconds) return seconds;
    const double clamped = seconds < 0 ? 0 : kMaxDelaySeconds;
    log.write("answer delay " + std::to_string(seconds) + " s is outside 0 to 60 s; using " +
              std::to_string(clamped) + " s");
    return clamped;
}

std::filesystem::path defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "tilepop";
    const char* home = std::getenv("HOME");
    if (home != nullptr && std::filesystem::path(home).is_absolute()) {
        return std::filesystem::path(home) / ".local" / "share" / "tilepop";
    }
    return {};
}

}  // namespace detail
}  // namespace sfunityoffline
