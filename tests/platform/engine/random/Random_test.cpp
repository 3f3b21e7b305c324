// The one random generator: integer ranges exclude their maximum, float ranges include both ends, and a seed
// fixes the whole sequence. The statistical checks run under fixed seeds, so they cannot flake.

#include "platform/engine/random/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <vector>

using engine::Random;

namespace {

struct IntRange {
    int min, max;
};

TEST(Random, IntegerRangeExcludesItsMaximumAndReachesEveryOtherValue) {
    Random::seed(1);
    const IntRange cases[] = {{0, 3}, {-5, 5}, {10, 11}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 4, INT_MAX}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::map<int, int> seen;
        for (int i = 0; i < 20000; ++i) {
            int r = Random::range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            ++seen[r];
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<long long>(c.max) - c.min));
    }
}

TEST(Random, WholeIntRangeStaysInside) {
    Random::seed(2);
    bool negative = false, positive = false;
    for (int i = 0; i < 10000; ++i) {
        int r = Random::range(INT_MIN, INT_MAX);
        ASSERT_LT(r, INT_MAX);
        negative |= r < 0;
        positive |= r > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyOrInvertedRangesGiveTheirMinimum) {
    Random::seed(3);
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 4), 5);
    EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::range(2.5f, -1.0f), 2.5f);
}

TEST(Random, IntegerDrawsAreEvenlySpread) {
    Random::seed(4);
    std::vector<int> counts(10, 0);
    for (int i = 0; i < 100000; ++i) ++counts[static_cast<std::size_t>(Random::range(0, 10))];
    // 10,000 expected per value; 400 is about four standard deviations.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
}

TEST(Random, FloatRangeReachesBothEnds) {
    // Each end comes up once in 2^24 + 1 draws on average; under this seed both do within 1.4 million draws (980,174)
    // (if the generator changes, pick a new seed for which they do).
    Random::seed(396);
    bool low = false, high = false;
    for (int i = 0; i < 1400000 && !(low && high); ++i) {
        float r = Random::range(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 4.0f);
        low |= r == -2.5f;
        high |= r == 4.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

TEST(Random, FloatDrawsStayInsideEvenForAwkwardRanges) {
    Random::seed(5);
    const std::pair<float, float> cases[] = {
        {0.1f, 0.3f}, {-FLT_MAX, FLT_MAX}, {1.0e-30f, 1.0e10f}, {-1.0f, -0.999999f}, {100.0f, 100.00001f}};
    for (auto [lo, hi] : cases) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        for (int i = 0; i < 20000; ++i) {
            float r = Random::range(lo, hi);
            ASSERT_TRUE(std::isfinite(r));
            ASSERT_GE(r, lo);
            ASSERT_LE(r, hi);
        }
    }
}

TEST(Random, FloatDrawsAreEvenlySpread) {
    Random::seed(6);
    std::vector<int> buckets(10, 0);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::value();
        sum += v;
        ++buckets[std::min<std::size_t>(9, static_cast<std::size_t>(v * 10))];
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.005);
    for (int c : buckets) EXPECT_NEAR(c, 10000, 400);
}

TEST(Random, SameSeedGivesTheSameSequence) {
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(Random::range(0, 1000));
            out.push_back(Random::range(-1.0f, 1.0f));
            out.push_back(Random::value());
        }
        return out;
    };
    Random::seed(42);
    auto first = draw();
    Random::seed(42);
    EXPECT_EQ(draw(), first);
    Random::seed(43);
    EXPECT_NE(draw(), first);
}

}  // namespace

namespace {
// Rolls are the generator's own 64-bit words mapped by the game's code, not by the standard library's
// distributions (which differ between libstdc++ and libc++): the same seed rolls the same numbers on the
// desktop and in the browser. std::mt19937_64's words are fixed by the C++ standard.
TEST(Random, RollsAreTheStandardGeneratorsWordsMappedTheSameEverywhere) {
    struct Case {
        std::uint64_t seed;
        int min, max;
    };
    const Case cases[] = {{42, 0, 100}, {7, -5, 5}, {Random::kDefaultSeed, 0, 16}, {123, 10, 11}, {9, 0, 1000003}};
    for (const Case& c : cases) {
        Random::seed(c.seed);
        std::mt19937_64 words(c.seed);
        for (int i = 0; i < 50; ++i) {
            // With these small ranges a word is redrawn about once in 2^40 draws: never, here.
            const std::uint64_t span = static_cast<std::uint64_t>(c.max - c.min);
            EXPECT_EQ(Random::range(c.min, c.max), c.min + static_cast<int>(words() % span)) << c.seed << " " << i;
        }
    }
    // The word the standard names for the 10000th draw of a default-seeded std::mt19937_64 holds here too.
    std::mt19937_64 standard;
    standard.discard(9999);
    EXPECT_EQ(standard(), 9981545732273789042ULL);
}
}  // namespace
