#pragma once
// A 64-bit hash (FNV-1a's multiply, eight bytes a step) of what a frame will draw, built while the frame is gathered: two frames with the same
// signature show the same pixels, so the second need not be drawn. A collision costs one stale frame at worst
// (one chance in 2^64); fields are hashed one by one so struct padding never enters.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/engine/math/Vector.h"

namespace engine {

class FrameSignature {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            mix(w);
        }
        for (; i < size; ++i) mix(p[i]);
    }
    template <class T>
    void value(const T& v) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "hash fields one by one");
        bytes(&v, sizeof v);
    }
    void vec(const Vec3& v) {
        value(v.x);
        value(v.y);
        value(v.z);
    }
    void color(const Color& c) {
        value(c.r);
        value(c.g);
        value(c.b);
        value(c.a);
    }
    std::uint64_t value() const { return h_; }

private:
    void mix(std::uint64_t w) {
        h_ ^= w;
        h_ *= 1099511628211ull;
        h_ ^= h_ >> 29;
    }
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace engine
