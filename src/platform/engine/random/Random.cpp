#include "platform/engine/random/Random.h"

#include <random>

#include "platform/engine/world/World.h"

namespace engine {

namespace {
std::mt19937_64& generator() {
    // With no world alive (the generator's own tests, tools) the process's generator rolls.
    static std::mt19937_64 loose{Random::kDefaultSeed};
    World* w = World::current();
    return w ? w->randomGenerator() : loose;
}

// 0 <= r < span, evenly, from the generator's 64-bit words. The engine's words are the same in every standard
// library, but std::uniform_int_distribution is not (libstdc++ and libc++ map the same words to different
// numbers), so the mapping is ours: a recording rolls the same on the desktop and in the browser.
std::uint64_t below(std::uint64_t span) {
    // Words under 2^64 mod span would favour the small results: drawn again.
    const std::uint64_t threshold = (0 - span) % span;
    while (true) {
        const std::uint64_t word = generator()();
        if (word >= threshold) return word % span;
    }
}
}  // namespace

void Random::seed(std::uint64_t s) { generator().seed(s); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<long long>(max) - static_cast<long long>(min));
    return static_cast<int>(static_cast<long long>(min) + static_cast<long long>(below(span)));
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    // 2^24 + 1 equally likely steps over [0, 1] inclusive, so both ends can come up.
    constexpr std::uint64_t kSteps = 1u << 24;
    double t = static_cast<double>(below(kSteps + 1)) / static_cast<double>(kSteps);
    // In double so that wide ranges (-FLT_MAX..FLT_MAX) do not overflow; the clamp keeps rounding from
    // stepping past either end.
    auto r = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
    return r < min ? min : (r > max ? max : r);
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
