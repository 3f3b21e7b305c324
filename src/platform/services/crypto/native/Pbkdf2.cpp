/*
 * Derives the key with OpenSSL after checking that the arguments fit its int parameters.
 */
#include "platform/services/crypto/Pbkdf2.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>

namespace services::crypto {

std::optional<std::vector<std::uint8_t>> Pbkdf2::hmacSha1(std::string_view passPhrase,
                                                          std::span<const std::uint8_t> salt, int iterations,
                                                          std::size_t outputLength) {
    // Lengths above INT_MAX would change value in the casts below, so they are refused before
    // anything is allocated.
    if (iterations < 1 || outputLength == 0 || outputLength > INT_MAX || passPhrase.size() > INT_MAX ||
        salt.size() > INT_MAX) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> key(outputLength);
    // OpenSSL reads a null password pointer as "no password"; an empty view may have one.
    static const char kEmpty[] = "";
    const char* pass = passPhrase.empty() ? kEmpty : passPhrase.data();
    // An empty salt gets a valid pointer too; its length is still passed as 0, so this byte does
    // not enter the result.
    static const unsigned char kNoSalt[1] = {0};
    const unsigned char* saltBytes = salt.empty() ? kNoSalt : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(passPhrase.size()), saltBytes, static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(outputLength), key.data()) != 1) {
        // Clears whatever was written before the failure, so no part of a key is left in freed
        // memory.
        OPENSSL_cleanse(key.data(), key.size());
        return std::nullopt;
    }
    return key;
}

}  // namespace services::crypto
