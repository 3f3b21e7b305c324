/*
 * Computes SHA-1 incrementally, and builds HMAC and PBKDF2 on top of it. Sha1::update cuts the
 * input into 64-byte blocks and keeps any remainder in its buffer; finish adds the padding through
 * update as well and then resets the hasher. Hmac stores two hashers that have already taken in
 * the key, and PortablePbkdf2 copies them for each message instead of hashing the key again.
 */
#include "platform/services/crypto/Sha1.h"

#include <climits>
#include <cstring>

#include "platform/services/crypto/SecureWipe.h"

namespace services::crypto {

namespace {
constexpr std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
}  // namespace

namespace {
constexpr std::array<std::uint32_t, 5> kStart = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
}  // namespace

Sha1::Sha1() : h_(kStart) {}

void Sha1::block(const std::uint8_t* p) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(p[4 * i]) << 24 | std::uint32_t(p[4 * i + 1]) << 16 | std::uint32_t(p[4 * i + 2]) << 8 |
               std::uint32_t(p[4 * i + 3]);
    // The 16 message words are stretched to 80, each new one mixing four earlier words and
    // rotating by one bit.
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            // Takes each bit from c where b has a 1 and from d where it has a 0; the third group
            // of rounds uses the majority of b, c and d instead.
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
    // w begins with a plain copy of the message block, which for HMAC is derived from the key.
    SecureWipe::wipe(w, sizeof w);
}

void Sha1::update(std::span<const std::uint8_t> data) {
    if (data.empty()) return;  // an empty span may carry a null pointer, which memcpy must not be given
    length_ += data.size();
    std::size_t i = 0;
    // Fills up an earlier remainder first. With 60 bytes held and 100 arriving, 4 complete a
    // block, the next 64 are hashed straight from data, and the last 32 are kept.
    if (buffered_) {
        const std::size_t take = std::min(kBlockSize - buffered_, data.size());
        std::memcpy(buffer_.data() + buffered_, data.data(), take);
        buffered_ += take;
        i = take;
        if (buffered_ < kBlockSize) return;
        block(buffer_.data());
        buffered_ = 0;
    }
    for (; i + kBlockSize <= data.size(); i += kBlockSize) block(data.data() + i);
    if (i < data.size()) {
        std::memcpy(buffer_.data(), data.data() + i, data.size() - i);
        buffered_ = data.size() - i;
    }
}

Sha1::Digest Sha1::finish() {
    // The length must be taken before the padding goes in, because update counts the padding too.
    const std::uint64_t bits = length_ * 8;
    static const std::uint8_t kPad[kBlockSize] = {0x80};
    // Pads to 56 bytes modulo 64 so the 8 length bytes end a block exactly. With 3 bytes held it
    // adds 53; with 60 held there is no room left, so it adds 60 and runs into a second block. The
    // most it adds is 64, the size of kPad.
    update(std::span(kPad, buffered_ < 56 ? 56 - buffered_ : 120 - buffered_));
    std::uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    update(lengthBytes);
    Digest out{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<std::uint8_t>(h_[i] >> (24 - 8 * j));
    h_ = kStart;
    SecureWipe::wipe(buffer_.data(), buffer_.size());
    buffered_ = 0;
    length_ = 0;
    return out;
}

Sha1::Digest Sha1::of(std::span<const std::uint8_t> data) {
    Sha1 s;
    s.update(data);
    return s.finish();
}

namespace {
// HMAC's inner and outer hashers with the key absorbed, so each PBKDF2 round hashes only its message.
struct Hmac {
    Sha1 inner, outer;
    explicit Hmac(std::span<const std::uint8_t> key) {
        // The key is brought to exactly one block: a longer one is replaced by its digest, a
        // shorter one is filled out with zeros.
        std::array<std::uint8_t, Sha1::kBlockSize> block{};
        if (key.size() > Sha1::kBlockSize) {
            const auto d = Sha1::of(key);
            std::memcpy(block.data(), d.data(), d.size());
        } else if (!key.empty()) {
            std::memcpy(block.data(), key.data(), key.size());
        }
        std::array<std::uint8_t, Sha1::kBlockSize> pad{};
        for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = block[i] ^ 0x36;
        inner.update(pad);
        for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = block[i] ^ 0x5c;
        outer.update(pad);
        SecureWipe::wipe(block.data(), block.size());
        SecureWipe::wipe(pad.data(), pad.size());
    }
    // in is taken by value and outer is copied, so the keyed hashers stay unchanged and can serve
    // the next message. An empty b adds nothing to the hash.
    Sha1::Digest mac(Sha1 in, std::span<const std::uint8_t> a, std::span<const std::uint8_t> b = {}) const {
        in.update(a);
        in.update(b);
        const auto innerDigest = in.finish();
        Sha1 out = outer;
        out.update(innerDigest);
        return out.finish();
    }
};
}  // namespace

std::optional<std::vector<std::uint8_t>> PortablePbkdf2::hmacSha1(std::string_view passPhrase,
                                                                 std::span<const std::uint8_t> salt, int iterations,
                                                                 std::size_t outputLength) {
    if (iterations < 1 || outputLength == 0 || outputLength > INT_MAX) return std::nullopt;
    const Hmac hmac(std::span(reinterpret_cast<const std::uint8_t*>(passPhrase.data()), passPhrase.size()));
    std::vector<std::uint8_t> key(outputLength);
    std::uint32_t blockIndex = 1;
    // Each pass yields up to 20 bytes, and the block number, counted from 1 and written
    // big-endian, sets the passes apart. For 32 bytes of output, the first pass gives 20 and the
    // second is cut to 12.
    for (std::size_t done = 0; done < outputLength; ++blockIndex) {
        const std::uint8_t index[4] = {std::uint8_t(blockIndex >> 24), std::uint8_t(blockIndex >> 16),
                                       std::uint8_t(blockIndex >> 8), std::uint8_t(blockIndex)};
        Sha1::Digest u = hmac.mac(hmac.inner, salt, index);
        Sha1::Digest t = u;
        // Starts at 1 because the first MAC, over the salt and block number, already counts as one
        // iteration. Each further MAC hashes the previous result, and t collects the xor of them
        // all.
        for (int i = 1; i < iterations; ++i) {
            u = hmac.mac(hmac.inner, u);
            for (std::size_t j = 0; j < t.size(); ++j) t[j] ^= u[j];
        }
        const std::size_t take = std::min(t.size(), outputLength - done);
        std::memcpy(key.data() + done, t.data(), take);
        done += take;
        SecureWipe::wipe(u.data(), u.size());
        SecureWipe::wipe(t.data(), t.size());
    }
    return key;
}

}  // namespace services::crypto
