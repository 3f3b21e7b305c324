#pragma once
// Cryptographically secure random bytes: OpenSSL's generator on the desktop, the browser's in the web build. Not the
// game's seedable generator: this one is for salts, vectors and keys and can never be replayed.

#include <cstddef>
#include <cstdint>
#include <span>

namespace services::crypto {

class SecureRandom {
public:
    // Fills out; false (with out cleared to zeros) if the generator could not deliver.
    static bool fill(std::span<std::uint8_t> out);
};

}  // namespace services::crypto
