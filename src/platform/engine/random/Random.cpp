#include "platform/engine/random/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g{Random::kDefaultSeed};
    return g;
}
}  // namespace

void Random::seed(std::uint64_t s) { generator().seed(s); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<long long> d(min, static_cast<long long>(max) - 1);
    return static_cast<int>(d(generator()));
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    // 2^24 + 1 equally likely steps over [0, 1] inclusive, so both ends can come up.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    double t = static_cast<double>(d(generator())) / static_cast<double>(1u << 24);
    // In double so that wide ranges (-FLT_MAX..FLT_MAX) do not overflow; the clamp keeps rounding from
    // stepping past either end.
    auto r = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
    return r < min ? min : (r > max ? max : r);
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
