#pragma once
// A fingerprint of the world's state for comparing a replay with its recording: the scene, the clocks, and
// for every active object its path, world position and the plain fields of its components (health, counters,
// flags, texts), read through the field visitor.

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace app::replay {

class WorldHash {
public:
    static std::uint64_t of(const engine::World& world);
    // 16 lower-case hex digits.
    static std::string hex(std::uint64_t hash);
};

}  // namespace app::replay
