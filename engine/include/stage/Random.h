#pragma once
// The engine's one random generator: seedable, uniform integers in a closed range.

#include <cstdint>
#include <random>

namespace stage {

class Random {
  public:
    // Reseeds the generator (driver --seed).
    void seed(uint64_t s) { gen_.seed(s); }
    // Reseeds the generator from the operating system's entropy, so that every launch of a program
    // for players deals its own game; returns the seed for the log.
    uint64_t seedFromEntropy();
    // Returns a uniform integer in [lo, hi]; lo when hi < lo.
    int nextInt(int lo, int hi);

  private:
    std::mt19937_64 gen_{20261223};
};

// Returns a uniform integer in [lo, hi] from the running director's generator.
int random(int lo, int hi);

}  // namespace stage
