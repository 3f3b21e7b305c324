#pragma once
// CBC mode over Rijndael-256, raw (whole blocks) and with PKCS #7 padding.

#include "platform/services/crypto/Rijndael256.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace services::crypto {

class Rijndael256Cbc {
public:
    using Key = std::span<const std::uint8_t, Rijndael256::kKeySize>;
    using Iv = std::span<const std::uint8_t, Rijndael256::kBlockSize>;

    // Whole blocks only: in.size() must be a multiple of the block size and out.size() at least in.size();
    // returns false (writing nothing) otherwise. in and out may be the same buffer.
    static bool encryptBlocks(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> in,
                              std::span<std::uint8_t> out);
    static bool decryptBlocks(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> in,
                              std::span<std::uint8_t> out);

    static std::vector<std::uint8_t> encryptPadded(Key key, Iv iv, std::span<const std::uint8_t> plain);
    // None when the cipher text is empty, not whole blocks, or its padding is malformed.
    static std::optional<std::vector<std::uint8_t>> decryptPadded(Key key, Iv iv,
                                                                  std::span<const std::uint8_t> cipherText);
};

}  // namespace services::crypto
