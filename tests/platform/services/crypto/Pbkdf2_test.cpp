// PBKDF2 with HMAC-SHA1, both implementations under one contract: OpenSSL's (the desktop) and the game's own
// (the browser build), against the published vectors and on nonsense arguments.

#include "platform/services/crypto/Pbkdf2.h"
#include "platform/services/crypto/SecureRandom.h"
#include "platform/services/crypto/Sha1.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/Hex.h"

namespace services::crypto {
namespace {

using testsupport::toHex;

// Copies exactly the bytes the view covers, so a zero inside the text is kept and does not end it.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

using Derive = std::optional<std::vector<std::uint8_t>> (*)(std::string_view, std::span<const std::uint8_t>, int,
                                                             std::size_t);
// One row of the suite: the pointer lets the same test bodies call either static function, and the
// name ends up in the test's own name.
struct Implementation {
    const char* name;
    Derive derive;
};

class Pbkdf2Contract : public ::testing::TestWithParam<Implementation> {};

TEST_P(Pbkdf2Contract, MatchesRfc6070Vectors) {
    struct Case {
        std::string pass, salt;
        int iterations;
        std::size_t length;
        const char* hex;
    };
    // The last row passes explicit lengths, 9 and 5, because a string built from the bare literal
    // would stop at the zero and derive from "pass" and "sa". The 25-byte row needs more than one
    // 20-byte SHA-1 output, so it also covers a second block cut down to 5 bytes.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        const auto key = GetParam().derive(c.pass, bytes(c.salt), c.iterations, c.length);
        // Stops here on a refusal, since the next line dereferences the optional.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(toHex(*key), c.hex) << c.pass << " " << c.iterations;
    }
}

TEST_P(Pbkdf2Contract, RefusesNonsenseArguments) {
    // Each call has a single bad argument, first zero iterations and then zero length, so a
    // refusal can come from nothing else.
    EXPECT_FALSE(GetParam().derive("p", bytes("s"), 0, 32).has_value());
    EXPECT_FALSE(GetParam().derive("p", bytes("s"), 1, 0).has_value());
}

TEST_P(Pbkdf2Contract, AcceptsEmptyPassAndSalt) {
    const auto a = GetParam().derive("", {}, 1, 32);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->size(), 32u);
}

// gtest needs these suffixes to be distinct and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Both, Pbkdf2Contract,
                         ::testing::Values(Implementation{"OpenSsl", &Pbkdf2::hmacSha1},
                                           Implementation{"Portable", &PortablePbkdf2::hmacSha1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SecureRandom, FillsAndDiffersBetweenCalls) {
    std::array<std::uint8_t, 32> a{};
    std::array<std::uint8_t, 32> b{};
    // Both arrays start as zeros, so a fill that reported success without writing would fail both
    // comparisons below.
    ASSERT_TRUE(SecureRandom::fill(a));
    ASSERT_TRUE(SecureRandom::fill(b));
    // Two 256-bit draws agreeing, or one being all zero, has probability 2^-256.
    EXPECT_NE(a, b);
    EXPECT_NE(a, (std::array<std::uint8_t, 32>{}));
}

}  // namespace
}  // namespace services::crypto
