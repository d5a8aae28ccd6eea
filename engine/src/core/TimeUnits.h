#pragma once
// Durations handed over as float (0.05f is 0.0500000007...) are read to the nearest microsecond, so
// that periods add up to whole seconds on the double-precision clock instead of drifting.

#include <cmath>

namespace stage::detail {

inline constexpr double kTimeTolerance = 1e-6;

inline double seconds(float s) {
    return std::round(static_cast<double>(s) * 1e6) / 1e6;
}

}  // namespace stage::detail
