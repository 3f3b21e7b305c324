/*
 * Folds the world into one running 64-bit number: of() feeds the scene name, the clocks and then
 * the objects that count, while FieldHasher passes component fields into the same Fnv. Each step
 * builds on the last, so the order of objects, components and fields is part of the result.
 * Numbers go in as raw bytes with no tolerance, so a float that is off in its last bit counts as a
 * difference.
 */
#include "app/replay/WorldHash.h"

#include <cstdio>
#include <initializer_list>

#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Fields.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/world/World.h"

namespace app::replay {

namespace {

// FNV-1a, 64 bits: small, and the same on every machine.
class Fnv {
public:
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 0x100000001b3ULL;
        }
    }
    // The closing zero byte keeps neighbours apart: "ab" then "c" and "a" then "bc" would
    // otherwise hash alike.
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        bytes("\0", 1);
    }
    // Hashes the bytes of v as they lie in memory, so T must have no padding; vectors go through
    // floats() one member at a time.
    template <typename T>
    void value(T v) {
        bytes(&v, sizeof v);
    }
    void floats(std::initializer_list<float> list) {
        for (float f : list) value(f);
    }
    std::uint64_t get() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

class FieldHasher : public engine::FieldVisitorBase {
public:
    explicit FieldHasher(Fnv& h) : h_(h) {}
    void visit(std::string_view n, bool& v) override { named(n).value(v); }
    void visit(std::string_view n, int& v) override { named(n).value(v); }
    void visit(std::string_view n, float& v) override { named(n).value(v); }
    void visit(std::string_view n, double& v) override { named(n).value(v); }
    void visit(std::string_view n, std::string& v) override { named(n).text(v); }
    void visit(std::string_view n, engine::Vec2& v) override { named(n).floats({v.x, v.y}); }
    void visit(std::string_view n, engine::Vec3& v) override { named(n).floats({v.x, v.y, v.z}); }
    void visit(std::string_view n, engine::Quat& v) override { named(n).floats({v.x, v.y, v.z, v.w}); }
    void visitEnum(std::string_view n, int& v, const engine::EnumInfo&) override { named(n).value(v); }

private:
    // The name goes in before the value, so equal values in different fields do not look the same.
    Fnv& named(std::string_view n) {
        h_.text(n);
        return h_;
    }
    Fnv& h_;
};

}  // namespace

std::uint64_t WorldHash::of(const engine::World& world) {
    Fnv h;
    const auto& c = world.clock();
    h.text(world.activeScene() ? world.activeScene()->name() : std::string());
    h.value(c.frame);
    h.value(c.gameTime);
    h.value(c.unscaledTime);
    h.value(c.realTime);
    h.value(c.timeScale);
    FieldHasher fields(h);
    world.forEachObject([&](engine::GameObject& g) {
        if (!g.activeInHierarchy()) return;
        // An object that only carries sound is no part of the world's state.
        bool onlySound = !g.components().empty();
        // One component with world state turns this false and keeps the object; an object with no
        // components starts at false and is kept too.
        for (const auto& comp : g.components()) onlySound = onlySound && !comp->partOfWorldState();
        if (onlySound) return;
        h.text(g.path());
        engine::Vec3 p = g.transform().position();
        h.floats({p.x, p.y, p.z});
        for (const auto& comp : g.components()) {
            if (!comp->partOfWorldState()) continue;
            h.text(comp->classInfo().name);
            comp->visitFields(fields);
        }
    });
    return h.get();
}

std::string WorldHash::hex(std::uint64_t hash) {
    // Sixteen digits and the closing null; 255 becomes 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace app::replay
