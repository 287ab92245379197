#pragma once

#include <cstdint>

namespace engine {

/// The run's one seedable generator (xoshiro256**): the same seed gives the same game.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    /// min <= result < max; min when the range is empty.
    int Range(int min, int max);
    /// min <= result <= max.
    float Range(float min, float max);
    /// 0 <= result <= 1.
    float Value01();

private:
    uint64_t s_[4];
};

}  // namespace engine
