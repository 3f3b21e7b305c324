#pragma once
// PKCS #7 padding for a block cipher: 1 to blockSize bytes, each holding the pad count.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace services::crypto {

class Pkcs7 {
public:
    // Appends the padding that brings data to a whole number of blocks (a full block when it already is one).
    static void pad(std::vector<std::uint8_t>& data, std::size_t blockSize);

    // Length of the data without its padding, or none when data is empty, not whole blocks, or the padding is
    // malformed. The check reads the whole last block whatever the pad count, so its timing does not tell
    // where the padding went wrong.
    static std::optional<std::size_t> unpaddedLength(std::span<const std::uint8_t> data, std::size_t blockSize);
};

}  // namespace services::crypto
