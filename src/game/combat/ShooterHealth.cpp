/*
 * A trigger entry by the hand leads to a look at the health bar; at zero fill, the EnemyShoot on
 * this same object is told to die.
 */
#include "game/combat/ShooterHealth.h"

#include "game/combat/EnemyShoot.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/world/World.h"

void ShooterHealth::onTriggerEnter(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (!go || !go->compareTag("PlayerHand")) return;
    engine::Log::normal("Collider:" + go->tag());
    EnemyHealth();
}

void ShooterHealth::EnemyHealth() {
    engine::Ref<engine::ui::Image> bar(HealthBar->getComponent<engine::ui::Image>());
    // The bar image itself is the health value here: a fill of 0.01 still counts as alive.
    if (bar->fillAmount() != 0) return;
    engine::Ref<EnemyShoot> shooter(getComponent<EnemyShoot>());
    shooter->Die();
    // Removes this component, not the whole object, so later touches don't call Die again.
    engine::destroy(this);
}

void ShooterHealth::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("HealthBar", HealthBar);
    v.field("Target", Target);
}

TF_COMPONENT(ShooterHealth, [](auto& c) { c.method("EnemyHealth", &ShooterHealth::EnemyHealth); });
