// The game's hooks in the character kit's health component: what a hit does by tag, and what a death counts.

#include <algorithm>
#include <vector>

#include "game/combat/EnemyShoot.h"
#include "game/missions/MissionHandler.h"
#include "game/scene/GameManager1.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/CharacterMotor.h"

namespace {

// The wreck left where a vehicle died: every piece, root included, comes loose, is thrown and vanishes.
void scatterWreck(engine::GameObject& wreck) {
    // The whole tree is listed before any piece is detached, since setParent() changes the child
    // lists this walk reads.
    std::vector<engine::GameObject*> pieces;
    std::vector<engine::GameObject*> stack{&wreck};
    while (!stack.empty()) {
        engine::GameObject* g = stack.back();
        stack.pop_back();
        pieces.push_back(g);
        const auto& kids = g->children();
        // Pushed last to first, so the stack gives the children back in their own order, each
        // followed by its own descendants.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    for (engine::GameObject* piece : pieces) {
        piece->setParent(nullptr, true);
        auto* body = piece->addComponent<engine::Rigidbody>();
        body->mass = 2;
        const float x = engine::Random::range(-1.0f, 1.0f);
        const float y = engine::Random::range(-1.0f, 1.0f);
        const float z = engine::Random::range(-1.0f, 1.0f);
        body->addImpulse({x, y, z});
        engine::destroy(piece, 5);
    }
}

}  // namespace

namespace kits {

// The tag decides whose health pays: an enemy and a car use this component's own, the player the
// shared GameManager1::healthval. A hit on any other tag plays the sound and takes no health.
void CharacterHealth::DealCharacterDamage(float amount) {
    if (bar) bar->setFillAmount(health / maxHealth);  // the health before this hit
    // The negated test also turns away a NaN health.
    if (!(health > 0) || !takingDamage) return;
    const float d = damageMultiplier * amount;
    engine::GameObject& self = *gameObject();
    playSound(hitSound);
    if (self.compareTag("Enemy")) {
        // Clamping holds both ends: 10 health less 15 stops at 0, and a negative amount cannot
        // lift it above maxHealth.
        health = std::clamp(health - d, 0.0f, maxHealth);
        notifyHealth();
        if (health <= 0 && motor) motor->die();
    } else if (self.compareTag("Player")) {
        GameManager1::healthval = std::clamp(GameManager1::healthval - d, 0.0f, maxHealth);
        if (GameManager1::healthval <= 0 && motor) motor->die();
    } else if (self.compareTag("Car")) {
        health = std::clamp(health - d, 0.0f, maxHealth);
        // Past this line health is 0, so the check at the top turns later hits away and the car is
        // counted once.
        if (health > 0) return;
        ++MissionHandler::carCount;
        MissionHandler::instance->deathCounter();
        EnemyShoot::checkDeath = false;
        // The steps below still use this object's sound and transform, so they count on destroy()
        // not removing it at once.
        engine::destroy(&self);
        engine::Log::normal("done" + std::to_string(MissionHandler::carCount));
        playSound(deathSound);
        const engine::Vec3 at = transform().position();
        const engine::Quat facing = transform().rotation();
        if (particles) engine::instantiate(*particles, at, facing)->setActive(true);
        engine::GameObject* wreck = engine::instantiate(*MissionHandler::instance->dummyCar, at, facing);
        wreck->setActive(true);
        scatterWreck(*wreck);
    }
}

void CharacterHealth::CharacterDied() {
    const bool wasDead = dead;
    dead = true;
    health = 0;
    if (!wasDead) playSound(deathSound);
    if (gameObject()->compareTag("Enemy")) {
        ++MissionHandler::robotCount;
        MissionHandler::instance->deathCounter();
        engine::destroy(gameObject());
    } else {
        GameManager1::instance->fail(5);
    }
    // Runs over a copy, so a callback may add to or clear died without upsetting the loop; wasDead
    // keeps a second call from running them again.
    if (!wasDead && !died.empty())
        for (auto& fn : std::vector(died)) fn();
}

}  // namespace kits
