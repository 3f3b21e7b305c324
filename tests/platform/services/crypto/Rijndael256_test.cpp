/*
 * Tests the block cipher first and then the CBC layer built on it: single blocks against published
 * vectors, chaining against a result assembled from single-block calls, and padding by round
 * trips. The chaining test takes its expected bytes from encryptBlock, so when the vector tests
 * fail too, look there first. The unpadded CBC calls take a ready cipher and write into the
 * caller's buffer, while the padded ones take the key bytes and return their result. Keys, IVs and
 * blocks are all 32 bytes long.
 */
#include "platform/services/crypto/Rijndael256.h"
#include "platform/services/crypto/Rijndael256Cbc.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/Hex.h"

namespace services::crypto {
namespace {

using testsupport::fromHex;
using testsupport::toHex;

// Each field is 32 bytes written as 64 hex digits, in lower case because results are compared as
// text with what toHex gives.
struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The two published Rijndael 256-bit-block / 256-bit-key vectors.
const KnownAnswer kPublished[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"8000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
};

class PublishedVector : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(PublishedVector, EnciphersAndDeciphersOneBlock) {
    const auto key = fromHex(GetParam().key);
    const auto plain = fromHex(GetParam().plain);
    // The fixed-size span below takes the count of 32 on trust, so a shorter key would be read
    // past its end.
    ASSERT_EQ(key.size(), 32u);
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));

    std::array<std::uint8_t, 32> out{};
    cipher.encryptBlock(plain.data(), out.data());
    EXPECT_EQ(toHex(out), GetParam().cipher);

    // Deciphers the block just produced, not the published one, so a wrong encryption can make
    // this check fail as well.
    std::array<std::uint8_t, 32> back{};
    cipher.decryptBlock(out.data(), back.data());
    EXPECT_EQ(toHex(back), GetParam().plain);

    // In place.
    std::array<std::uint8_t, 32> inPlace{};
    std::copy(plain.begin(), plain.end(), inPlace.begin());
    // Source and destination are the same array, which fails if output is written while input
    // bytes are still needed.
    cipher.encryptBlock(inPlace.data(), inPlace.data());
    EXPECT_EQ(toHex(inPlace), GetParam().cipher);
    cipher.decryptBlock(inPlace.data(), inPlace.data());
    EXPECT_EQ(toHex(inPlace), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Rijndael256, PublishedVector, ::testing::ValuesIn(kPublished));

TEST(Rijndael256Cbc, ChainsBlocksWithTheVector) {
    // CBC by hand from single-block calls: c1 = E(p1 ^ iv), c2 = E(p2 ^ c1).
    const auto key = fromHex(kPublished[0].key);
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    std::array<std::uint8_t, 32> iv{};
    // Gives the distinct bytes 0xa0 to 0xbf, so an IV that is ignored or applied in the wrong byte
    // order changes the result.
    for (std::size_t i = 0; i < iv.size(); ++i) {
        iv[i] = static_cast<std::uint8_t>(0xa0 + i);
    }
    std::vector<std::uint8_t> plain(64);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<std::uint8_t>(i * 7);
    }
    std::array<std::uint8_t, 32> block{};
    std::vector<std::uint8_t> expected;
    // Holds what the next block is XORed with: the IV for the first, then the cipher block just
    // made. encryptBlock writes straight into it, so for b = 1 bytes 32 to 63 of the plain text
    // meet c1.
    std::array<std::uint8_t, 32> chain = iv;
    for (int b = 0; b < 2; ++b) {
        for (int i = 0; i < 32; ++i) {
            block[i] = plain[32 * b + i] ^ chain[i];
        }
        cipher.encryptBlock(block.data(), chain.data());
        expected.insert(expected.end(), chain.begin(), chain.end());
    }

    std::vector<std::uint8_t> out(64);
    ASSERT_TRUE(Rijndael256Cbc::encryptBlocks(cipher, iv, plain, out));
    EXPECT_EQ(out, expected);

    std::vector<std::uint8_t> back(64);
    ASSERT_TRUE(Rijndael256Cbc::decryptBlocks(cipher, iv, out, back));
    EXPECT_EQ(back, plain);

    // Deciphering the second block needs c1, but in place p1 has already taken its bytes if the
    // blocks are written front to back. An implementation has to keep the earlier cipher block
    // aside or work from the end.
    ASSERT_TRUE(Rijndael256Cbc::decryptBlocks(cipher, iv, out, out));  // in place
    EXPECT_EQ(out, plain);
}

TEST(Rijndael256Cbc, RefusesPartialBlocksAndShortOutput) {
    const auto key = fromHex(kPublished[0].key);
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    const std::array<std::uint8_t, 32> iv{};
    // 33 bytes are one block and one byte over. The output has room for 64, so the ragged input is
    // the only reason to refuse.
    std::vector<std::uint8_t> in(33, 1);
    std::vector<std::uint8_t> out(64, 0x55);
    EXPECT_FALSE(Rijndael256Cbc::encryptBlocks(cipher, iv, in, out));
    EXPECT_FALSE(Rijndael256Cbc::decryptBlocks(cipher, iv, in, out));
    // Now the input is two whole blocks and the output is one byte short. The 63 bytes that remain
    // still carry the fill from before, so the last check covers all three refused calls.
    in.resize(64);
    out.resize(63);
    EXPECT_FALSE(Rijndael256Cbc::decryptBlocks(cipher, iv, in, out));
    EXPECT_EQ(out, std::vector<std::uint8_t>(63, 0x55));  // untouched
}

TEST(Rijndael256Cbc, PaddedRoundTripForEveryLengthAroundTheBlock) {
    const auto key = fromHex(kPublished[1].key);
    const std::array<std::uint8_t, 32> iv{1, 2, 3};
    // Lengths 0 to 97 cross the block boundaries at 32, 64 and 96, with the lengths just below and
    // just above each.
    for (std::size_t length = 0; length <= 97; ++length) {
        std::vector<std::uint8_t> plain(length);
        for (std::size_t i = 0; i < length; ++i) {
            plain[i] = static_cast<std::uint8_t>(length + i);
        }
        const auto cipherText =
            Rijndael256Cbc::encryptPadded(std::span<const std::uint8_t, 32>(key.data(), 32), iv, plain);
        // Padding is always added, so a full last block gains another block: 31 bytes become 32,
        // but 32 become 64, and empty text becomes 32.
        EXPECT_EQ(cipherText.size(), (length / 32 + 1) * 32) << length;
        const auto back =
            Rijndael256Cbc::decryptPadded(std::span<const std::uint8_t, 32>(key.data(), 32), iv, cipherText);
        ASSERT_TRUE(back.has_value()) << length;
        EXPECT_EQ(*back, plain) << length;
    }
}

TEST(Rijndael256Cbc, PaddedDecryptRefusesEmptyAndRaggedInput) {
    const auto key = fromHex(kPublished[1].key);
    const std::array<std::uint8_t, 32> iv{};
    const std::span<const std::uint8_t, 32> k(key.data(), 32);
    // Padded output is at least one block and always whole blocks, so 0, 31 and 65 bytes cannot
    // have come from encryptPadded.
    EXPECT_FALSE(Rijndael256Cbc::decryptPadded(k, iv, std::vector<std::uint8_t>{}).has_value());
    EXPECT_FALSE(Rijndael256Cbc::decryptPadded(k, iv, std::vector<std::uint8_t>(31)).has_value());
    EXPECT_FALSE(Rijndael256Cbc::decryptPadded(k, iv, std::vector<std::uint8_t>(65)).has_value());
}

}  // namespace
}  // namespace services::crypto
