#pragma once
// PBKDF2 (RFC 2898) with HMAC-SHA1: OpenSSL's on the desktop, the game's own (Sha1.h) in the browser.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace services::crypto {

class Pbkdf2 {
public:
    // outputLength bytes derived from the pass phrase's bytes and the salt; none if OpenSSL refuses (bad
    // arguments or an internal failure), never a partial key.
    static std::optional<std::vector<std::uint8_t>> hmacSha1(std::string_view passPhrase,
                                                            std::span<const std::uint8_t> salt, int iterations,
                                                            std::size_t outputLength);
};

}  // namespace services::crypto
