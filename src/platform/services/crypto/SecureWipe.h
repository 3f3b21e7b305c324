#pragma once
// Clears secrets (keys, plain text) from memory in a way the compiler cannot leave out.

#include <cstddef>

namespace services::crypto {

class SecureWipe {
public:
    static void wipe(void* data, std::size_t size);
};

}  // namespace services::crypto
