/*
 * Finds the health component once at the start, then polls it from two callbacks that share one
 * check and one flag.
 */
#include "game/missions/EnemyKilledOnDeath.h"

#include "game/missions/ObjectiveHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"

void EnemyKilledOnDeath::start() {
    health_ = engine::Ref<kits::CharacterHealth>(getComponent<kits::CharacterHealth>());
    if (!health_) engine::Log::error("EnemyKilledOnDeath: " + gameObject()->path() + " has no CharacterHealth");
}

void EnemyKilledOnDeath::lateUpdate() { check(); }

void EnemyKilledOnDeath::onDisable() { check(); }

void EnemyKilledOnDeath::check() {
    // The null test also covers a disable that comes before start.
    if (reported_ || !health_) return;
    if (!health_->dead && health_->health > 0) return;
    // Set before the call, so if the objective chain hides this enemy in response, the check from
    // onDisable returns at once.
    reported_ = true;
    if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
}

TF_COMPONENT(EnemyKilledOnDeath, [](auto& c) { c.method("reported", &EnemyKilledOnDeath::reported); });
