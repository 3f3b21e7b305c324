// The web build's secure random bytes: the browser's crypto.getRandomValues, through getentropy().

#include "platform/services/crypto/SecureRandom.h"

#include <unistd.h>

#include <algorithm>

namespace services::crypto {

bool SecureRandom::fill(std::span<std::uint8_t> out) {
    // getentropy() gives at most 256 bytes a call.
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t chunk = std::min<std::size_t>(out.size() - done, 256);
        if (getentropy(out.data() + done, chunk) != 0) {
            std::fill(out.begin(), out.end(), std::uint8_t{0});
            return false;
        }
        done += chunk;
    }
    return true;
}

}  // namespace services::crypto
