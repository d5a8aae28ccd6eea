/*
 * Reads integers, decimals and dates with std::from_chars, accepting a text only when all of it is
 * used, so spaces, units and a leading '+' are refused.
 */
#include "Parse.h"

#include <charconv>
#include <cmath>

namespace driver {

std::optional<long long> parseInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12x" stops at the x, leaving ptr short of end; a value too large for long long shows up in
    // ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars accepts "inf" and "nan", hence the finite check.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<stage::LocalDate> parseDate(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Eight digits are certain by now, so the dereference always has a value.
    auto field = [&](size_t at, size_t len) { return static_cast<int>(*parseInteger(text.substr(at, len))); };
    stage::LocalDate d{field(0, 4), field(4, 2), field(6, 2)};
    if (d.year < 1000 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    if (d.day > days) return std::nullopt;
    return d;
}

}  // namespace driver
