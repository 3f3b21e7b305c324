#pragma once
// Rijndael with a 256-bit block and a 256-bit key (14 rounds). This is not AES, whose block is 128 bits; no
// library we use offers the 256-bit block, so it is written here.
//
// Table-driven (32-bit T-tables). Table lookups depend on secret bytes, so before each block every cache line of
// the tables that block uses is read once; the key schedule uses no secret-indexed lookups at all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace services::crypto {

class Rijndael256 {
public:
    static constexpr std::size_t kBlockSize = 32;
    static constexpr std::size_t kKeySize = 32;
    static constexpr int kRounds = 14;

    explicit Rijndael256(std::span<const std::uint8_t, kKeySize> key);
    ~Rijndael256();

    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    // in and out may be the same block.
    void encryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    static constexpr std::size_t kColumns = 8;
    static constexpr std::size_t kScheduleWords = kColumns * (kRounds + 1);

    std::array<std::uint32_t, kScheduleWords> encryptionKeys_{};
    // Round keys of the equivalent inverse cipher, in the order decryption uses them.
    std::array<std::uint32_t, kScheduleWords> decryptionKeys_{};
};

}  // namespace services::crypto
