// The game's hook in the flight kit's damage component: whose hit points fall, and what a death counts or fails.

#include <cmath>

#include "game/missions/MissionHandler.h"
#include "game/scene/GameManager1.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/random/Random.h"
#include "platform/kits/flight/FlightDamage.h"
#include "platform/kits/flight/FlightDeathHook.h"

namespace kits {

void FlightDamage::ApplyFlightDamage(int damage, engine::GameObject* killer) {
    if (hitPoints < 0) return;
    if (!hitSounds.empty()) {
        const int i = engine::Audio::pick(static_cast<int>(hitSounds.size()));
        engine::Audio::playClipAtPoint(hitSounds[static_cast<std::size_t>(i)].get(), transform().position());
    }
    engine::GameObject& self = *gameObject();
    if (self.compareTag("Enemy") || self.compareTag("Car")) {
        hitPoints -= static_cast<float>(damage);
    } else if (self.compareTag("Player")) {
        GameManager1::healthval -= static_cast<float>(damage);  // no clamp: the pool may go below 0 here
    }
    if (onFire && hitPoints < std::trunc(maxHitPoints * 0.5f)) playOnFire();
    if (hitPoints > 0 && GameManager1::healthval > 0) return;
    if (self.compareTag("Enemy")) {
        ++MissionHandler::jetCount;
        MissionHandler::instance->deathCounter();
    } else {
        GameManager1::instance->fail(3);
    }
    if (auto* hook = getComponent<FlightDeathHook>()) hook->onDeath(killer);
    deathStep();
}

}  // namespace kits
