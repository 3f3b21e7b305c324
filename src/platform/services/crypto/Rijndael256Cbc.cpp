/*
 * Chains the 32-byte block cipher over longer data. The raw functions check sizes and then process
 * one block at a time, each depending on the cipher block before it or, for the first, on the
 * vector. The padded functions build a cipher for one call, and run the raw ones around Pkcs7's
 * padding step.
 */
#include "platform/services/crypto/Rijndael256Cbc.h"

#include "platform/services/crypto/Pkcs7.h"

#include "platform/services/crypto/SecureWipe.h"

#include <array>
#include <cstring>

namespace services::crypto {

namespace {

constexpr std::size_t kBlock = Rijndael256::kBlockSize;

inline void xorInto(std::uint8_t* dst, const std::uint8_t* src) {
    for (std::size_t i = 0; i < kBlock; ++i) {
        dst[i] ^= src[i];
    }
}

}  // namespace

bool Rijndael256Cbc::encryptBlocks(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> in,
                                   std::span<std::uint8_t> out) {
    if (in.size() % kBlock != 0 || out.size() < in.size()) {
        return false;
    }
    std::array<std::uint8_t, kBlock> chain;
    std::memcpy(chain.data(), iv.data(), kBlock);
    for (std::size_t offset = 0; offset < in.size(); offset += kBlock) {
        // chain holds the previous cipher block, or the vector at first. Mixing the plain text
        // into it and encrypting in place leaves the new cipher block there, ready for the next
        // turn.
        xorInto(chain.data(), in.data() + offset);
        cipher.encryptBlock(chain.data(), chain.data());
        std::memcpy(out.data() + offset, chain.data(), kBlock);
    }
    return true;
}

bool Rijndael256Cbc::decryptBlocks(const Rijndael256& cipher, Iv iv, std::span<const std::uint8_t> in,
                                   std::span<std::uint8_t> out) {
    if (in.size() % kBlock != 0 || out.size() < in.size()) {
        return false;
    }
    std::array<std::uint8_t, kBlock> chain;
    std::array<std::uint8_t, kBlock> saved;
    std::array<std::uint8_t, kBlock> plain;
    std::memcpy(chain.data(), iv.data(), kBlock);
    for (std::size_t offset = 0; offset < in.size(); offset += kBlock) {
        // Keep the cipher block before writing: in and out may alias.
        std::memcpy(saved.data(), in.data() + offset, kBlock);
        cipher.decryptBlock(saved.data(), plain.data());
        xorInto(plain.data(), chain.data());
        std::memcpy(out.data() + offset, plain.data(), kBlock);
        // The next block is undone with this block's cipher text, which may already be overwritten
        // in the buffer, so it comes from saved.
        chain = saved;
    }
    services::crypto::SecureWipe::wipe(plain.data(), plain.size());
    return true;
}

std::vector<std::uint8_t> Rijndael256Cbc::encryptPadded(Key key, Iv iv, std::span<const std::uint8_t> plain) {
    std::vector<std::uint8_t> data(plain.begin(), plain.end());
    // Padding makes the size a whole number of blocks, so encryptBlocks cannot refuse it. 32 bytes
    // of plain text become 64, and empty input becomes 32.
    Pkcs7::pad(data, kBlock);
    const Rijndael256 cipher(key);
    encryptBlocks(cipher, iv, data, data);
    return data;
}

std::optional<std::vector<std::uint8_t>> Rijndael256Cbc::decryptPadded(Key key, Iv iv,
                                                                       std::span<const std::uint8_t> cipherText) {
    if (cipherText.empty() || cipherText.size() % kBlock != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> plain(cipherText.size());
    const Rijndael256 cipher(key);
    decryptBlocks(cipher, iv, cipherText, plain);
    // A wrong key or damaged data shows up here only if it spoils the padding; the padding is no
    // proof that the text is genuine.
    const std::optional<std::size_t> length = Pkcs7::unpaddedLength(plain, kBlock);
    if (!length) {
        // Rejected output may still contain real plain text, so it is cleared before its memory is
        // released.
        services::crypto::SecureWipe::wipe(plain.data(), plain.size());
        return std::nullopt;
    }
    plain.resize(*length);
    return plain;
}

}  // namespace services::crypto
