/*
 * Drives a computer-controlled character: each update looks for the nearest object with the target
 * tag, then idles, walks toward it or strikes it, depending on distance. The search shares one
 * per-frame list between callers. Each way out of update first settles the attacking state through
 * setAttacking, which keeps attackers_ in step, and onDisable withdraws a character that stops
 * updating.
 */
#include "platform/kits/character/CharacterAI.h"

#include <vector>

#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/CharacterMotor.h"

namespace kits {

engine::GameObject* CharacterAI::nearestTarget(engine::World& world, const std::string& tag, engine::Vec3 from) {
    // Every AI asks every frame: the tagged objects are gathered once per frame and tag (and world: two worlds
    // side by side count the same frames).
    static const engine::World* cachedWorld = nullptr;
    static long long frame = -1;
    static std::string cachedTag;
    static std::vector<engine::Ref<engine::GameObject>> cached;
    const long long now = world.clock().frame;
    // Any change of world, frame or tag refills the list, so callers with different tags taking
    // turns gather anew each time.
    if (&world != cachedWorld || now != frame || tag != cachedTag) {
        cachedWorld = &world;
        frame = now;
        cachedTag = tag;
        cached.clear();
        static std::vector<engine::GameObject*> found;
        world.findAllWithTag(tag, found);
        for (auto* go : found) cached.emplace_back(go);
    }
    engine::GameObject* best = nullptr;
    float bestD = 0;
    for (auto& r : cached) {
        engine::GameObject* go = r.get();
        // The list may be older than this call within the frame, so targets destroyed or
        // deactivated since are passed over.
        if (!go || !go->activeInHierarchy()) continue;
        const float d = engine::distance(go->transform().position(), from);
        // The strict comparison keeps the earlier entry when two are equally far.
        if (!best || d < bestD) {
            best = go;
            bestD = d;
        }
    }
    return best;
}

void CharacterAI::setAttacking(bool on) {
    // Without this return, repeated calls with the same value would count one character several
    // times.
    if (on == attacking_) return;
    attacking_ = on;
    attackers_ += on ? 1 : -1;
}

void CharacterAI::onDisable() { setAttacking(false); }

void CharacterAI::update() {
    auto* motor = getComponent<CharacterMotor>();
    auto* health = getComponent<CharacterHealth>();
    if ((motor && !motor->isAlive()) || (health && health->dead)) {
        setAttacking(false);
        return;
    }
    const engine::Vec3 here = transform().position();
    engine::GameObject* target = nearestTarget(*world(), targetTag, here);
    if (!target) {
        setAttacking(false);
        return;
    }
    engine::Vec3 to = target->transform().position() - here;
    // Strikes need the target within reach in all three dimensions; walking follows it over the ground.
    const float reach = to.length();
    // For a target 3 units away and 4 up, reach is 5 and d is 3: with an attackRange of 4 the
    // character still walks.
    to.y = 0;
    const float d = to.length();
    if (d > noticeRange) {
        setAttacking(false);
        return;
    }
    if (reach > attackRange) {
        setAttacking(false);
        if (motor) motor->moveToward(to);
        return;
    }
    setAttacking(true);
    // A target straight above or below leaves no ground direction to face, so the rotation stays
    // as it is.
    if (d > 1e-4f) transform().setRotation(engine::Quat::lookRotation(to));
    const double now = engine::Time::timeAsDouble();
    if (now < nextStrikeAt_) return;
    // Counted from the actual strike, so a late frame is not made up for: with an interval of 1, a
    // strike at 10.02 allows the next at 11.02.
    nextStrikeAt_ = now + attackInterval;
    ++strikes_;
    deliverHit(*target, CharacterHit{attackDamage, target->transform().position(), gameObject()});
}

void CharacterAI::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("noticeRange", noticeRange);
    v.field("attackRange", attackRange);
    v.field("attackDamage", attackDamage);
    v.field("attackInterval", attackInterval);
    v.field("targetTag", targetTag);
}

}  // namespace kits

TF_COMPONENT(kits::CharacterAI, [](auto& c) {
    c.method("attacking", &kits::CharacterAI::attacking);
    c.method("strikes", &kits::CharacterAI::strikes);
});
TF_STATICS("CharacterAI", [](engine::StaticClassBuilder& s) { s.property("firing", &kits::CharacterAI::firing); });
