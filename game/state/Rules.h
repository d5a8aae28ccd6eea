#pragma once
// The numbers of the two modes that more than one floor reads: the treasure fee, clock and pass
// mark, and the classic level targets.

namespace rules {

// Gems it costs to enter treasure mode.
inline constexpr int kTreasureFee = 10;
// Seconds on a new treasure clock.
inline constexpr int kTreasureSeconds = 60;
// A treasure game with more points than this is won.
inline constexpr int kTreasurePassMark = 7000;

// Returns the cumulative score target of a classic level.
int levelTarget(int level);

}  // namespace rules
