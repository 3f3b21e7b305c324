#include "platform/services/crypto/Pkcs7.h"

namespace services::crypto {

void Pkcs7::pad(std::vector<std::uint8_t>& data, std::size_t blockSize) {
    const std::size_t count = blockSize - data.size() % blockSize;
    data.insert(data.end(), count, static_cast<std::uint8_t>(count));
}

std::optional<std::size_t> Pkcs7::unpaddedLength(std::span<const std::uint8_t> data, std::size_t blockSize) {
    if (blockSize == 0 || blockSize > 255 || data.empty() || data.size() % blockSize != 0) {
        return std::nullopt;
    }
    const std::uint32_t count = data.back();
    // bad != 0 marks a malformed pad; computed without branches on the pad bytes.
    std::uint32_t bad = 0;
    bad |= (count - 1) >> 31;                                         // count == 0 wraps to 0xffffffff
    bad |= (static_cast<std::uint32_t>(blockSize) - count) >> 31;     // count > blockSize
    for (std::size_t i = 0; i < blockSize; ++i) {
        const std::uint32_t byte = data[data.size() - 1 - i];
        const std::uint32_t inPad = (static_cast<std::uint32_t>(i) - count) >> 31;  // 1 when i < count
        bad |= inPad * (byte ^ count);
    }
    if (bad != 0) {
        return std::nullopt;
    }
    return data.size() - count;
}

}  // namespace services::crypto
