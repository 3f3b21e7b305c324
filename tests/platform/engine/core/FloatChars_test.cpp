// Float text without the standard library's floating-point charconv (the browser build's libc++ 13 lacks it):
// the C library's way must give what std::to_chars / std::from_chars give here.

#include "platform/engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

using engine::FloatChars;

namespace {

// Compares FloatChars's portable writing and reading with the standard library's charconv, which
// serves as the reference and so must support floating point where this test is built. Writing is
// compared as text, which also tells -0 from 0. Reading is compared by error code, by the place
// where it stops and, when both succeed, by value.
std::string standardShortest(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

TEST(FloatChars, ShortestTextIsTheStandardLibrarys) {
    const float table[] = {0.0f, -0.0f, 1.0f, 2.5f, 0.1f, -3.75f, 100.0f, 1e6f, 1.5e7f, 123456.7f, 1e10f,
                           3.4028235e38f, 1e-5f, 1.17549435e-38f, 1.4e-45f, 0.3f, 16.7f, 1e-4f, 12345678.0f};
    for (float v : table) EXPECT_EQ(FloatChars::portableShortest(v), standardShortest(v)) << standardShortest(v);
    // Any finite bit pattern, under a fixed seed.
    std::mt19937 words(11);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(words()));
        // Infinities and NaNs fill one exponent value in 256, so about 78 of the 20000 patterns
        // are skipped. The count after the loop proves that the comparison really ran.
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(FloatChars::portableShortest(v), standardShortest(v)) << std::bit_cast<std::uint32_t>(v);
        ++compared;
    }
    EXPECT_GT(compared, 19000);
}

TEST(FloatChars, ReadingStopsAndFailsWhereTheStandardLibraryDoes) {
    const char* table[] = {"0", "2.5", "-3.75", "1e10", "1e400", "1e-400", "abc", "", " 1", "+1", "0x10", "-0x1p3",
                           "1.5xyz", ".5", "5.", "inf", "-nan", "1e", "1e+", "--1", "-", "123456789012345678901234"};
    for (const char* text : table) {
        const std::string_view s(text);
        // Both start from the same odd value, so a reader that reports success without writing a
        // result is caught.
        double ours = -7, theirs = -7;
        auto a = FloatChars::portableRead(s.data(), s.data() + s.size(), ours);
        auto b = std::from_chars(s.data(), s.data() + s.size(), theirs);
        EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
        // Offsets show how much was consumed: "1.5xyz" stops after 3 characters and "0x10" after
        // its leading 0.
        EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << text << '"';
        // NaN never equals itself, so for "-nan" only the error code and the stop position are
        // compared.
        if (a.ec == std::errc() && b.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(ours, theirs) << '"' << text << '"';
        }
    }
}

}  // namespace
