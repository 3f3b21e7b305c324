#include "game/missions/LevelPressure.h"

#include <algorithm>

#include "game/state/GlobalScripts.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/CharacterMotor.h"

namespace {
bool entryOf(const std::vector<float>& list, int level, float& out) {
    if (level < 1 || static_cast<std::size_t>(level) > list.size()) return false;
    out = list[static_cast<std::size_t>(level - 1)];
    return true;
}
}  // namespace

void LevelPressure::lateUpdate() {
    const int level = GlobalScripts::CurrLevelIndex;
    engine::World::current().findAllWithTag("Enemy", enemies_);
    for (engine::GameObject* g : enemies_) {
        auto* ai = g->getComponent<kits::CharacterAI>();
        if (!ai || std::any_of(tuned_.begin(), tuned_.end(), [g](const auto& r) { return r.get() == g; })) continue;
        std::erase_if(tuned_, [](const auto& r) { return !r; });
        tuned_.emplace_back(g);
        ++tunedCount_;
        float v = 0;
        if (entryOf(noticeRange, level, v)) ai->noticeRange = v;
        if (entryOf(attackDamage, level, v)) ai->attackDamage = v;
        if (entryOf(attackInterval, level, v)) ai->attackInterval = v;
        if (auto* motor = g->getComponent<kits::CharacterMotor>(); motor && entryOf(walkSpeed, level, v))
            motor->walkSpeed = v;
        if (auto* h = g->getComponent<kits::CharacterHealth>(); h && !h->dead && entryOf(health, level, v)) {
            h->maxHealth = v;
            h->health = v;
        }
    }
}

void LevelPressure::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("noticeRange", noticeRange);
    v.field("walkSpeed", walkSpeed);
    v.field("attackDamage", attackDamage);
    v.field("attackInterval", attackInterval);
    v.field("health", health);
}

TF_COMPONENT(LevelPressure, [](auto& c) { c.method("tunedCount", &LevelPressure::tunedCount); });
