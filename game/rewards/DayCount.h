#pragma once
// Days as numbers, so that the daily rewards can tell a later day from an earlier one: a clock set
// back, another time zone or a wrong year must not open a new day.

#include <optional>
#include <string>

#include "stage/Clock.h"

namespace daycount {

// Returns the number of the day (days since 1970-01-01); nothing for a date that does not exist.
std::optional<long> ofDate(const stage::LocalDate& date);
// Reads a day written as "YYYYMMDD"; nothing for any other text.
std::optional<long> ofText(const std::string& text);
// Tells whether today is a new day: a real date later than the last day seen (any day is new when
// none has been seen, or the one stored cannot be read).
bool isLater(std::optional<long> today, std::optional<long> lastSeen);

}  // namespace daycount
