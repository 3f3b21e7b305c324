/*
 * Checks Base64 in both directions: fixed texts that must decode to known bytes or be refused,
 * fixed encodings, and round trips over many lengths. The decoding cases are a table run through
 * one parameterised test, where an absent expected value means refusal. That keeps a refusal apart
 * from a successful decode to nothing, which the empty text gives.
 */
#include "platform/services/crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace services::crypto {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// The text is a std::string and not a char pointer, so that a case can hold a NUL byte inside it.
struct DecodeCase {
    const char* name;
    std::string text;
    std::optional<std::string> decoded;  // none: must be refused
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw contents.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Base64Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, Result) {
    const auto result = Base64::decode(GetParam().text);
    if (!GetParam().decoded) {
        EXPECT_FALSE(result.has_value());
    } else {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(std::string(result->begin(), result->end()), *GetParam().decoded);
    }
}

// The last argument makes each case's name part of the test's name, so names must be unique and
// hold only letters, digits or underscores. In the NUL case the explicit length 5 matters: without
// it the string would end at the NUL and decode as plain "foo".
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    ::testing::Values(
        // RFC 4648 test vectors.
        DecodeCase{"empty", "", ""}, DecodeCase{"f", "Zg==", "f"}, DecodeCase{"fo", "Zm8=", "fo"},
        DecodeCase{"foo", "Zm9v", "foo"}, DecodeCase{"foob", "Zm9vYg==", "foob"},
        DecodeCase{"fooba", "Zm9vYmE=", "fooba"}, DecodeCase{"foobar", "Zm9vYmFy", "foobar"},
        // The high characters of the alphabet.
        DecodeCase{"plusSlash", "+/+/", "\xfb\xff\xbf"},
        // White space is ignored anywhere.
        DecodeCase{"trailingLineFeed", "Zm9vYmFy\n", "foobar"},
        DecodeCase{"crlfWrapped", "Zm9v\r\nYmFy\r\n", "foobar"},
        DecodeCase{"spacesAndTabs", " Zm 9v\tYg = = ", "foob"}, DecodeCase{"onlyWhiteSpace", " \n\t\r", ""},
        // Refused.
        DecodeCase{"lengthNotFour", "Zm9vY", std::nullopt}, DecodeCase{"lengthNotFourAfterSpaces", "Zm9 vY", std::nullopt},
        DecodeCase{"missingPadding", "Zg", std::nullopt}, DecodeCase{"threePads", "Z===", std::nullopt},
        DecodeCase{"allPads", "====", std::nullopt}, DecodeCase{"padInMiddle", "Zg==Zm9v", std::nullopt},
        DecodeCase{"padThenChar", "Zm=v", std::nullopt}, DecodeCase{"urlSafeMinus", "Zm9-", std::nullopt},
        DecodeCase{"urlSafeUnderscore", "Zm9_", std::nullopt}, DecodeCase{"bang", "Zm9!", std::nullopt},
        DecodeCase{"nulByte", std::string("Zm9v\0", 5), std::nullopt},
        DecodeCase{"verticalTab", "Zm9v\v", std::nullopt}, DecodeCase{"highByte", "Zm9v\xc3\xa9", std::nullopt},
        DecodeCase{"dot", "Zm9.", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Base64, EncodesRfcVectors) {
    EXPECT_EQ(Base64::encode(bytes("")), "");
    EXPECT_EQ(Base64::encode(bytes("f")), "Zg==");
    EXPECT_EQ(Base64::encode(bytes("fo")), "Zm8=");
    EXPECT_EQ(Base64::encode(bytes("foo")), "Zm9v");
    EXPECT_EQ(Base64::encode(bytes("foobar")), "Zm9vYmFy");
}

// The factor 37 is odd, so any 256 consecutive indexes give 256 different bytes; lengths from 256
// up therefore contain every value. Adding the length varies the data between rounds: length 2
// gives the bytes 2 and 39. Lengths 0 to 299 pass through all three padding forms many times.
TEST(Base64, RoundTripsEveryByteValueAtEveryLengthModThree) {
    for (std::size_t length = 0; length < 300; ++length) {
        std::vector<std::uint8_t> data(length);
        for (std::size_t i = 0; i < length; ++i) {
            data[i] = static_cast<std::uint8_t>(i * 37 + length);
        }
        const std::string text = Base64::encode(data);
        EXPECT_EQ(text.size() % 4, 0u);
        const auto back = Base64::decode(text);
        ASSERT_TRUE(back.has_value()) << length;
        EXPECT_EQ(*back, data) << length;
    }
}

}  // namespace
}  // namespace services::crypto
