// The game's hook in the flight kit's projectile: the damage goes to whichever hit-point holder was struck.

#include "game/combat/EnemyShoot.h"
#include "platform/engine/log/Log.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/flight/FlightDamage.h"
#include "platform/kits/flight/FlightProjectile.h"

namespace kits {

void FlightProjectile::ProjectileImpact(const engine::Collision& collision) {
    engine::GameObject* struck = collision.gameObject;
    if (!struck) return;
    if (auto* fd = struck->getComponent<FlightDamage>()) {
        fd->ApplyFlightDamage(damage, owner.get());
        engine::Log::normal("condition1");
    }
    if (auto* ch = struck->getComponent<CharacterHealth>()) {
        // Against character-kit targets the projectile carries the enemy shooters' damage, not its own.
        ch->DealCharacterDamage(static_cast<float>(EnemyShoot::instance->damage));
    }
}

}  // namespace kits
