#include "state/Rules.h"

#include <iterator>
#include <limits>

namespace rules {

int levelTarget(int level) {
    static constexpr int kTargets[] = {1000,  3000,  6000,  8000,  10000, 13000, 15000, 17000, 20000,
                                       24000, 28000, 32000, 36000, 40000, 44000, 48000, 52000};
    constexpr int kTabled = static_cast<int>(std::size(kTargets));
    if (level >= 1 && level <= kTabled) return kTargets[level - 1];
    // No level of play comes near the top of an int; the clamp keeps a wild level from wrapping.
    constexpr int kStep = 3000;
    return level > std::numeric_limits<int>::max() / kStep ? std::numeric_limits<int>::max() : level * kStep;
}

}  // namespace rules
