#pragma once
// Real numbers to and from text, in the shortest form that reads back exactly. Where the standard
// library has no floating-point <charconv> (emscripten's libc++), the C library stands in; the
// program never changes the C locale, so the decimal point is always '.'.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace stage::detail {

// Returns d (finite) as the shortest text that reads back as d.
inline std::string shortestReal(double d) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
#else
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
#endif
}

// Reads a whole text as a real in decimal or exponent form (no sign '+', no spaces, no hex); nothing
// when it is not one or out of range.
inline std::optional<double> readReal(std::string_view s) {
    double d = 0;
#if defined(__cpp_lib_to_chars)
    auto res = std::from_chars(s.data(), s.data() + s.size(), d);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
#else
    const std::string text(s);
    if (text.empty() || text.find_first_of(" \t\n\r\f\v+xX") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    d = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
#endif
    return d;
}

}  // namespace stage::detail
