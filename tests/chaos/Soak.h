#pragma once
// Plays classic boards in one headless game process for a while and reports its memory as it goes.

#include <ostream>
#include <string>

namespace chaos {

struct SoakFigures {
    long boards = 0;
    long blocksRemoved = 0;
    long firstRssKb = 0, lastRssKb = 0, peakRssKb = 0;
    std::string failure;  // empty when the game kept going
};

// Plays boards for the given minutes; prints the driver's resident memory to out every 25 boards.
SoakFigures soak(double minutes, const std::string& dataDir, std::ostream& out);

}  // namespace chaos
