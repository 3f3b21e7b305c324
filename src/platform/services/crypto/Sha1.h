#pragma once
// SHA-1 and HMAC-SHA1, and PBKDF2 over them, in plain C++: the browser build has no OpenSSL. The desktop keeps
// OpenSSL's (faster) PBKDF2; both are held to the same vectors.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace services::crypto {

class Sha1 {
public:
    static constexpr std::size_t kDigestSize = 20;
    static constexpr std::size_t kBlockSize = 64;
    using Digest = std::array<std::uint8_t, kDigestSize>;

    Sha1();
    void update(std::span<const std::uint8_t> data);
    Digest finish();  // the hasher starts over afterwards

    static Digest of(std::span<const std::uint8_t> data);

private:
    void block(const std::uint8_t* p);

    std::array<std::uint32_t, 5> h_{};
    std::array<std::uint8_t, kBlockSize> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

class PortablePbkdf2 {
public:
    // The same contract as Pbkdf2::hmacSha1: none for nonsense arguments, never a partial key.
    static std::optional<std::vector<std::uint8_t>> hmacSha1(std::string_view passPhrase,
                                                            std::span<const std::uint8_t> salt, int iterations,
                                                            std::size_t outputLength);
};

}  // namespace services::crypto
