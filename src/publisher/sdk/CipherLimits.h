#pragma once
// How large the enciphered form may get: the publisher's tools refuse to write what could never be read back.

#include <cstddef>

#include "publisher/sdk/StringCipher.h"

namespace PlomaraAdSdk::CipherLimits {

constexpr std::size_t kMaxEncipheredInput = 64 * 1024 * 1024;  // the most a decipher reads

// The size of the enciphered form of a text of that many bytes: Base64 of salt, vector and the cipher text
// (PKCS #7 pads to whole blocks, always by at least one byte), and a line feed.
constexpr std::size_t kBlock = StringCipher::Keysize / 8;
constexpr std::size_t encipheredSize(std::size_t plainBytes) {
    const std::size_t raw = 2 * kBlock + (plainBytes / kBlock + 1) * kBlock;
    return (raw + 2) / 3 * 4 + 1;
}

// The longest text whose enciphered form can be read back.
constexpr std::size_t largestPlainText() {
    const std::size_t rawBytes = (kMaxEncipheredInput - 1) / 4 * 3;
    return (rawBytes - 2 * kBlock) / kBlock * kBlock - 1;
}
constexpr std::size_t kMaxPlainText = largestPlainText();
static_assert(encipheredSize(kMaxPlainText) <= kMaxEncipheredInput &&
              encipheredSize(kMaxPlainText + 1) > kMaxEncipheredInput);

}  // namespace PlomaraAdSdk::CipherLimits
