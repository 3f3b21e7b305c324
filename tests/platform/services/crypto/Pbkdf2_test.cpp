/*
 * Checks key derivation against published vectors and at the limits of its arguments, and checks
 * that the random source fills its buffers. Both report failure through their return value, so the
 * tests assert success before they look at the bytes.
 */
#include "platform/services/crypto/Pbkdf2.h"
#include "platform/services/crypto/SecureRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace services::crypto {
namespace {

// Writes the high half of each byte first and keeps leading zeros, so 0x0c becomes "0c" and the
// text compares directly with the vectors.
std::string toHex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::vector<std::uint8_t> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// SHA-1 yields 20 bytes a block, so the 25-byte case needs a second block and takes 5 bytes from
// it.
TEST(Pbkdf2, MatchesRfc6070Vectors) {
    struct Case {
        const char* pass;
        const char* salt;
        int iterations;
        std::size_t length;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    };
    for (const Case& c : cases) {
        const auto key = Pbkdf2::hmacSha1(c.pass, bytes(c.salt), c.iterations, c.length);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(toHex(*key), c.hex) << c.pass << " " << c.iterations;
    }
}

// Zero iterations and zero length are each refused with an empty result.
TEST(Pbkdf2, RefusesNonsenseArguments) {
    EXPECT_FALSE(Pbkdf2::hmacSha1("p", bytes("s"), 0, 32).has_value());
    EXPECT_FALSE(Pbkdf2::hmacSha1("p", bytes("s"), 1, 0).has_value());
}

// Only the length is checked: 32 bytes, one full block and 12 bytes of the next.
TEST(Pbkdf2, AcceptsEmptyPassAndSalt) {
    const auto a = Pbkdf2::hmacSha1("", {}, 1, 32);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->size(), 32u);
}

TEST(SecureRandom, FillsAndDiffersBetweenCalls) {
    std::array<std::uint8_t, 32> a{};
    std::array<std::uint8_t, 32> b{};
    ASSERT_TRUE(SecureRandom::fill(a));
    ASSERT_TRUE(SecureRandom::fill(b));
    // Two 256-bit draws agreeing, or one being all zero, has probability 2^-256.
    EXPECT_NE(a, b);
    EXPECT_NE(a, (std::array<std::uint8_t, 32>{}));
}

}  // namespace
}  // namespace services::crypto
