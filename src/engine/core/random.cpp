/*
 * Turns one 64-bit seed into a repeatable stream of numbers: seeding fills four words of state,
 * and integer and float draws alike step them through Next, so the order of calls decides what
 * each caller gets.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    // An empty range returns without calling Next, so it leaves the sequence where it was.
    if (max <= min) return min;
    // Widened first, since max - min can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Value01() { return static_cast<float>(Next() >> 40) / static_cast<float>((1ULL << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value01(); }

}  // namespace engine
