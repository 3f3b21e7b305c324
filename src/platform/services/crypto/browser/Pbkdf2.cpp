// The web build has no OpenSSL: PBKDF2 over the game's own SHA-1.

#include "platform/services/crypto/Pbkdf2.h"

#include "platform/services/crypto/Sha1.h"

namespace services::crypto {

std::optional<std::vector<std::uint8_t>> Pbkdf2::hmacSha1(std::string_view passPhrase,
                                                          std::span<const std::uint8_t> salt, int iterations,
                                                          std::size_t outputLength) {
    return PortablePbkdf2::hmacSha1(passPhrase, salt, iterations, outputLength);
}

}  // namespace services::crypto
