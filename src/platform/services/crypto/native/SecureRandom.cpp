/*
 * Fills a buffer from OpenSSL's RAND_bytes, in chunks because its length is an int.
 */
#include "platform/services/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace services::crypto {

bool SecureRandom::fill(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t chunk = std::min<std::size_t>(out.size() - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1) {
            // Zeroes the whole buffer, including chunks that had already succeeded.
            std::fill(out.begin(), out.end(), std::uint8_t{0});
            return false;
        }
        done += chunk;
    }
    return true;
}

}  // namespace services::crypto
