/*
 * Runs Utf8::isValid over a table of short byte strings, each named for the rule it probes. The
 * accepted and refused entries sit on both sides of the limits of the encoding, so a bound that is
 * off by one changes a verdict.
 */
#include "platform/services/crypto/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace services::crypto {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

// GoogleTest finds this overload by argument lookup and prints the name in place of the raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, Verdict) {
    EXPECT_EQ(Utf8::isValid(GetParam().bytes), GetParam().valid);
}

// Neighbouring pairs mark the limits: ED 9F BF is U+D7FF and valid, while ED A0 80 would be the
// surrogate U+D800; F4 8F BF BF is U+10FFFF, while F4 90 80 80 lies one above it. The "nul" string
// is given its length of 3, as the literal alone would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Validity,
    ::testing::Values(Utf8Case{"empty", "", true}, Utf8Case{"ascii", "<IDs Package1=\"a\"/>", true},
                      Utf8Case{"nul", std::string("a\0b", 3), true}, Utf8Case{"twoByte", "\xc3\xa9", true},
                      Utf8Case{"threeByte", "\xe2\x82\xac", true}, Utf8Case{"fourByte", "\xf0\x9f\x98\x80", true},
                      Utf8Case{"lastScalar", "\xf4\x8f\xbf\xbf", true}, Utf8Case{"beforeSurrogates", "\xed\x9f\xbf", true},
                      Utf8Case{"bom", "\xef\xbb\xbf", true},
                      Utf8Case{"fixtureNotUtf8", "\xc3\x28\xff\xfe", false},
                      Utf8Case{"loneContinuation", "\x80", false}, Utf8Case{"overlongC0", "\xc0\xaf", false},
                      Utf8Case{"overlongE0", "\xe0\x80\xaf", false}, Utf8Case{"overlongF0", "\xf0\x80\x80\xaf", false},
                      Utf8Case{"surrogate", "\xed\xa0\x80", false}, Utf8Case{"aboveMax", "\xf4\x90\x80\x80", false},
                      Utf8Case{"f5", "\xf5\x80\x80\x80", false}, Utf8Case{"truncatedTwo", "a\xc3", false},
                      Utf8Case{"truncatedFour", "\xf0\x9f\x98", false}, Utf8Case{"badThird", "\xe2\x82\x41", false},
                      Utf8Case{"ff", "\xff", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace services::crypto
