#include "stage/Random.h"

#include <limits>

#include "stage/Director.h"
#include "stage/Log.h"

namespace stage {

int Random::nextInt(int lo, int hi) {
    if (hi <= lo) return lo;
    // Rejection sampling on the raw 64-bit output: unbiased and the same sequence on every platform
    // (std::uniform_int_distribution differs between standard libraries, which would break replays).
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    const uint64_t limit =
        std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % range;
    uint64_t x;
    do {
        x = gen_();
    } while (x >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(x % range));
}

uint64_t Random::seedFromEntropy() {
    // random_device reads the system's entropy source (getrandom on Linux, the page's crypto in a
    // browser); two draws fill the 64 bits.
    std::random_device device;
    const uint64_t s = (static_cast<uint64_t>(device()) << 32) ^ device();
    seed(s);
    return s;
}

int random(int lo, int hi) {
    Director* d = Director::getInstance();
    if (!d) {
        log("random(%d, %d) called without a director; returning %d", lo, hi, lo);
        return lo;
    }
    return d->random().nextInt(lo, hi);
}

}  // namespace stage
