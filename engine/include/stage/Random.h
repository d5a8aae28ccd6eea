#pragma once
// The engine's one random generator: seedable, uniform integers in a closed range.

#include <cstdint>
#include <random>

namespace stage {

class Random {
  public:
    // Reseeds the generator (driver --seed).
    void seed(uint64_t s) { gen_.seed(s); }
    // Returns a uniform integer in [lo, hi]; lo when hi < lo.
    int nextInt(int lo, int hi);

  private:
    std::mt19937_64 gen_{20261223};
};

// Returns a uniform integer in [lo, hi] from the running director's generator.
int random(int lo, int hi);

}  // namespace stage
