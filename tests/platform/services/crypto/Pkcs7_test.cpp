/*
 * Checks the padding rules for 32-byte blocks from both sides. One test pads buffers of several
 * lengths and reads the length back; the parameterised suite hands hand-built tails straight to
 * unpaddedLength, so that malformed padding is covered too. A refusal is expected as nullopt,
 * which keeps it apart from a valid length of 0.
 */
#include "platform/services/crypto/Pkcs7.h"

#include <gtest/gtest.h>

#include <vector>

namespace services::crypto {
namespace {

// Puts filler in front of the tail. The tail may not be longer than blockSize, since the unsigned
// subtraction would wrap. The default filler byte 0x41 is 65, above the block size of 32, so it
// cannot pass for a padding count.
std::vector<std::uint8_t> blockEndingWith(std::vector<std::uint8_t> tail, std::size_t blockSize = 32) {
    std::vector<std::uint8_t> block(blockSize - tail.size(), 0x41);
    block.insert(block.end(), tail.begin(), tail.end());
    return block;
}

TEST(Pkcs7, PadsToWholeBlocksAndAddsAFullBlockWhenAligned) {
    for (std::size_t length : {0u, 1u, 31u, 32u, 33u, 64u}) {
        std::vector<std::uint8_t> data(length, 7);
        Pkcs7::pad(data, 32);
        ASSERT_EQ(data.size() % 32, 0u);
        // 31 bytes gain 1, 33 gain 31, and an aligned 32 gain a whole 32.
        const std::size_t count = data.size() - length;
        EXPECT_GE(count, 1u);
        EXPECT_LE(count, 32u);
        for (std::size_t i = length; i < data.size(); ++i) {
            EXPECT_EQ(data[i], count);
        }
        EXPECT_EQ(Pkcs7::unpaddedLength(data, 32), length);
    }
}

struct PadCase {
    const char* name;
    std::vector<std::uint8_t> data;
    std::optional<std::size_t> length;
};

void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

class Pkcs7Unpad : public ::testing::TestWithParam<PadCase> {};

TEST_P(Pkcs7Unpad, Length) {
    EXPECT_EQ(Pkcs7::unpaddedLength(GetParam().data, 32), GetParam().length);
}

// In "inconsistent" the last byte asks for three 3s but the third from the end is 2. "ragged" ends
// in a plausible 1, so its length of 33 is what rules it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pkcs7Unpad,
    ::testing::Values(PadCase{"one", blockEndingWith({0x01}), 31}, PadCase{"three", blockEndingWith({3, 3, 3}), 29},
                      PadCase{"full", std::vector<std::uint8_t>(32, 32), 0},
                      PadCase{"zero", blockEndingWith({0x00}), std::nullopt},
                      PadCase{"inconsistent", blockEndingWith({2, 3, 3}), std::nullopt},
                      PadCase{"tooLarge", std::vector<std::uint8_t>(32, 33), std::nullopt},
                      PadCase{"largest", blockEndingWith({0xff}), std::nullopt},
                      PadCase{"empty", {}, std::nullopt},
                      PadCase{"ragged", std::vector<std::uint8_t>(33, 1), std::nullopt},
                      PadCase{"secondBlock",
                              [] {
                                  // Only the end of the data counts: 64 bytes ending in four 4s
                                  // leave 64 - 4 = 60.
                                  auto d = std::vector<std::uint8_t>(32, 9);
                                  auto b = blockEndingWith({4, 4, 4, 4});
                                  d.insert(d.end(), b.begin(), b.end());
                                  return d;
                              }(),
                              60}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace services::crypto
