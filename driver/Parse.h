#pragma once
// Strict readers for the numbers and dates of the driver's options and script lines.

#include <cstdint>
#include <optional>
#include <string_view>

#include "stage/Clock.h"

namespace driver {

// Reads a whole decimal integer ("12", "-3"); nothing for anything else.
std::optional<long long> parseInteger(std::string_view text);
// Reads a whole finite decimal number ("0.5", "2", "-1e-3"); nothing for anything else.
std::optional<double> parseNumber(std::string_view text);
// Reads a calendar date written YYYYMMDD (years 1000 to 9999); nothing for a date that does not exist.
std::optional<stage::LocalDate> parseDate(std::string_view text);

}  // namespace driver
