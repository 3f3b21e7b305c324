/*
 * Builds the cipher's lookup tables at compile time from arithmetic in GF(2^8). Field
 * multiplication gives the inverse, the inverse gives the S-box, and the S-box with its reverse
 * gives the round tables. The static assertions stop the build if a change to any of these steps
 * alters the sampled entries.
 */
#include "platform/services/crypto/RijndaelTables.h"

namespace services::crypto {

namespace {

constexpr std::uint8_t xtime(std::uint8_t a) {
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication with XOR as the addition: for b = 3 it gives a ^ xtime(a), so 0x63
// becomes 0x63 ^ 0xc6 = 0xa5.
constexpr std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if (b & 1) {
            product ^= a;
        }
        a = xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t inverse(std::uint8_t a) {
    // a^254 is the multiplicative inverse in GF(2^8); 0 maps to 0.
    std::uint8_t result = 1;
    // Square and multiply: power runs through a, a^2, a^4 and so on, and 254 (binary 11111110)
    // takes every one but the first.
    std::uint8_t power = a;
    for (int exponent = 254; exponent != 0; exponent >>= 1) {
        if (exponent & 1) {
            result = multiply(result, power);
        }
        power = multiply(power, power);
    }
    return a == 0 ? 0 : result;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr std::uint8_t substitute(std::uint8_t x) {
    const std::uint8_t b = inverse(x);
    return static_cast<std::uint8_t>(b ^ rotl8(b, 1) ^ rotl8(b, 2) ^ rotl8(b, 3) ^ rotl8(b, 4) ^ 0x63);
}

constexpr std::uint32_t rotr32(std::uint32_t x, int n) {
    // Zero is handled apart because shifting a 32-bit value by 32 is undefined, and build() does
    // call this with n = 0.
    return n == 0 ? x : (x >> n) | (x << (32 - n));
}

constexpr std::uint32_t column(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | std::uint32_t{b3};
}

constexpr RijndaelTables build() {
    RijndaelTables t{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = substitute(static_cast<std::uint8_t>(x));
        t.sbox[x] = s;
        t.inverseSbox[s] = static_cast<std::uint8_t>(x);
    }
    // Needs a second pass: the first fills inverseSbox in the order of the S-box outputs, so it is
    // complete only after all 256 steps.
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[x];
        const std::uint8_t i = t.inverseSbox[x];
        // For x = 0, s is 0x63, and the column is c6 63 63 a5, the value asserted below.
        const std::uint32_t e = column(multiply(s, 2), s, s, multiply(s, 3));
        const std::uint32_t d = column(multiply(i, 14), multiply(i, 9), multiply(i, 13), multiply(i, 11));
        for (int k = 0; k < 4; ++k) {
            t.te[k][x] = rotr32(e, 8 * k);
            t.td[k][x] = rotr32(d, 8 * k);
        }
    }
    return t;
}

constexpr RijndaelTables kTables = build();

// Spot checks against the published tables (FIPS-197 S-box, rijndael-alg-fst Te0/Td0).
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xed && kTables.sbox[0xff] == 0x16);
static_assert(kTables.inverseSbox[0x63] == 0x00 && kTables.inverseSbox[0x00] == 0x52);
static_assert(kTables.te[0][0x00] == 0xc66363a5u && kTables.te[0][0xff] == 0x2c16163au);
static_assert(kTables.td[0][0x00] == 0x51f4a750u && kTables.td[0][0xff] == 0xd0b85742u);

}  // namespace

// The tables are constants, so the reference stays valid for the whole program and needs no
// initialisation at run time.
const RijndaelTables& RijndaelTables::get() {
    return kTables;
}

}  // namespace services::crypto
