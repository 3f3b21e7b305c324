#pragma once
// The game's seedable random numbers: each world rolls its own (the facade rolls the current world's), so a
// world beside another never changes the numbers the other rolls. Integer ranges exclude their maximum, float
// ranges include it.

#include <cstdint>

namespace engine {

class Random {
public:
    // The seed the generator starts from when nobody seeds it.
    static constexpr std::uint64_t kDefaultSeed = 0x7457696e666f726dULL;
    static void seed(std::uint64_t seed);
    // min <= r < max; returns min when max <= min.
    static int range(int min, int max);
    // min <= r <= max (both ends can come up); returns min when max <= min.
    static float range(float min, float max);
    // 0 <= r <= 1.
    static float value();
};

}  // namespace engine
