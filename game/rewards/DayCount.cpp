/*
 * Turns dates and eight-digit texts into day numbers that can be compared, with an empty result
 * for a day that cannot be used. ofText splits the digits and leaves the calendar check to ofDate.
 */
#include "rewards/DayCount.h"

#include <charconv>
#include <chrono>

namespace daycount {

std::optional<long> ofDate(const stage::LocalDate& date) {
    using namespace std::chrono;
    const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
    if (date.month < 1 || date.day < 1 || !ymd.ok()) return std::nullopt;
    return static_cast<long>(sys_days{ymd}.time_since_epoch().count());
}

std::optional<long> ofText(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit, so the end test refuses "2024031x".
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    // 20240315 splits into 2024, 3 and 15.
    return ofDate({value / 10000, value / 100 % 100, value % 100});
}

bool isLater(std::optional<long> today, std::optional<long> lastSeen) {
    if (!today) return false;
    return !lastSeen || *today > *lastSeen;
}

}  // namespace daycount
