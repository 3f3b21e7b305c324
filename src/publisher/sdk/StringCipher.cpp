/*
 * Converts between UTF-8 text and the enciphered Base64 form, in both directions. Enciphering
 * draws a salt and a vector, derives the key from pass phrase and salt, and puts salt and vector
 * in front of the cipher text; deciphering cuts them off again and derives the same key. The
 * layout and the derivation settings must therefore stay the same on both sides, or existing
 * documents become unreadable. Derived keys are wiped when they go out of scope.
 */
#include "publisher/sdk/StringCipher.h"

#include "platform/services/crypto/Base64.h"
#include "platform/services/crypto/Pbkdf2.h"
#include "platform/services/crypto/Rijndael256.h"
#include "platform/services/crypto/Rijndael256Cbc.h"
#include "platform/services/crypto/SecureRandom.h"
#include "platform/services/crypto/Utf8.h"

#include "platform/services/crypto/SecureWipe.h"

#include <optional>

namespace PlomaraAdSdk {

namespace crypto = services::crypto;

namespace {

constexpr std::size_t kBytes = StringCipher::Keysize / 8;
// One constant serves as the size of key, block, salt and vector, so the build must stop if the
// cipher's sizes ever differ from it.
static_assert(kBytes == crypto::Rijndael256::kKeySize && kBytes == crypto::Rijndael256::kBlockSize);

// Wipes the derived key however the scope is left.
struct KeyBytes {
    std::vector<std::uint8_t> bytes;
    ~KeyBytes() { services::crypto::SecureWipe::wipe(bytes.data(), bytes.size()); }
};

std::optional<KeyBytes> deriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
    auto key = crypto::Pbkdf2::hmacSha1(passPhrase, salt, StringCipher::DerivationIterations, kBytes);
    if (!key) {
        return std::nullopt;
    }
    return KeyBytes{std::move(*key)};
}

}  // namespace

StringCipher::Failure StringCipher::TryDecrypt(std::string_view cipherText, std::string_view passPhrase,
                                                std::string& plainText) {
    // Cleared first, so every failure return below leaves the caller with an empty text.
    plainText.clear();
    const std::optional<std::vector<std::uint8_t>> decoded = crypto::Base64::decode(cipherText);
    if (!decoded) {
        return Failure::NotBase64;
    }
    const std::span<const std::uint8_t> all(*decoded);
    // This test must precede the fixed-size cuts below, which require at least 64 bytes. Exactly
    // 64 bytes gets past it and is refused later for its empty body.
    if (all.size() < 2 * kBytes) {
        return Failure::TooShort;
    }
    const std::span<const std::uint8_t, kBytes> salt = all.first<kBytes>();
    const std::span<const std::uint8_t, kBytes> iv = all.subspan<kBytes, kBytes>();
    const std::span<const std::uint8_t> body = all.subspan(2 * kBytes);
    // CBC works on whole blocks, and padding makes even an empty text one block long. For example,
    // 100 decoded bytes leave a body of 36, which is 4 over a block and is refused before the
    // costly key derivation.
    if (body.empty() || body.size() % kBytes != 0) {
        return Failure::BadCipherLength;
    }
    const std::optional<KeyBytes> key = deriveKey(passPhrase, salt);
    if (!key) {
        return Failure::Internal;
    }
    std::optional<std::vector<std::uint8_t>> plain =
        crypto::Rijndael256Cbc::decryptPadded(std::span<const std::uint8_t, kBytes>(key->bytes.data(), kBytes), iv, body);
    if (!plain) {
        return Failure::BadPadding;
    }
    std::string text(plain->begin(), plain->end());
    services::crypto::SecureWipe::wipe(plain->data(), plain->size());
    // A wrong pass phrase can produce valid padding by chance, for instance a last byte of 1, so
    // the text itself is checked as well. The rejected bytes are wiped before returning.
    if (!crypto::Utf8::isValid(text)) {
        services::crypto::SecureWipe::wipe(text.data(), text.size());
        return Failure::NotUtf8;
    }
    plainText = std::move(text);
    return Failure::None;
}

std::string StringCipher::Decrypt(std::string cipherText, std::string passPhrase) {
    std::string plain;
    // The failure code is dropped on purpose: plain stays empty on failure, which is this method's
    // whole error report.
    TryDecrypt(cipherText, passPhrase, plain);
    return plain;
}

std::string StringCipher::Encrypt(std::string plainText, std::string passPhrase, std::span<const std::uint8_t> salt,
                                  std::span<const std::uint8_t> iv) {
    // The sizes must be checked here, because the fixed-size span over iv further down assumes 32
    // bytes.
    if (salt.size() != kBytes || iv.size() != kBytes || !crypto::Utf8::isValid(plainText)) {
        return "";
    }
    const std::optional<KeyBytes> key = deriveKey(passPhrase, salt);
    if (!key) {
        return "";
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plainText.data());
    const std::vector<std::uint8_t> body = crypto::Rijndael256Cbc::encryptPadded(
        std::span<const std::uint8_t, kBytes>(key->bytes.data(), kBytes), std::span<const std::uint8_t, kBytes>(iv.data(), kBytes),
        std::span<const std::uint8_t>(bytes, plainText.size()));
    // Salt, vector, body is the order TryDecrypt cuts by. A 40-byte text is padded to 64 bytes,
    // giving 128 in all and 172 Base64 characters.
    std::vector<std::uint8_t> all;
    all.reserve(2 * kBytes + body.size());
    all.insert(all.end(), salt.begin(), salt.end());
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), body.begin(), body.end());
    return crypto::Base64::encode(all);
}

std::string StringCipher::Encrypt(std::string plainText, std::string passPhrase) {
    // Two separate draws, so enciphering the same text twice gives different output and a
    // different key each time.
    const std::vector<std::uint8_t> salt = Generate256BitsOfRandomEntropy();
    const std::vector<std::uint8_t> iv = Generate256BitsOfRandomEntropy();
    if (salt.empty() || iv.empty()) {
        return "";
    }
    return Encrypt(std::move(plainText), std::move(passPhrase), salt, iv);
}

std::vector<std::uint8_t> StringCipher::Generate256BitsOfRandomEntropy() {
    std::vector<std::uint8_t> bytes(kBytes);
    // A failed fill returns an empty vector instead of the zeroed buffer, which would otherwise
    // pass for real random bytes; Encrypt tests for this.
    if (!crypto::SecureRandom::fill(bytes)) {
        return {};
    }
    return bytes;
}

const char* StringCipher::describe(Failure failure) {
    switch (failure) {
        case Failure::None: return "ok";
        case Failure::NotBase64: return "the input is not Base64 text";
        case Failure::TooShort: return "the input is too short (less than a salt and a vector)";
        case Failure::BadCipherLength: return "the cipher text is empty or not a whole number of 32-byte blocks";
        case Failure::BadPadding: return "wrong pass phrase or damaged cipher text (bad padding)";
        case Failure::NotUtf8: return "wrong pass phrase or damaged cipher text (the result is not UTF-8 text)";
        case Failure::Internal: return "key derivation failed";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new Failure lacks a text.
    return "unknown failure";
}

}  // namespace PlomaraAdSdk
