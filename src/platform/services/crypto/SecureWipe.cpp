/*
 * Clears memory through explicit_bzero, skipping a null pointer or zero size.
 */
#include "platform/services/crypto/SecureWipe.h"

#include <string.h>

namespace services::crypto {

void SecureWipe::wipe(void* data, std::size_t size) {
    if (data && size) explicit_bzero(data, size);
}

}  // namespace services::crypto
