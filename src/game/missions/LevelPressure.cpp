/*
 * Gives enemies tagged "Enemy" their level's values and lets part of the group arrive later.
 * lateUpdate works in a fixed order: it gathers the tagged objects, splits the group once when
 * play starts, lets a held zombie in when its interval is up, then tunes those not yet in tuned_.
 * The list is gathered before the split, so zombies held back in that frame are still tuned in it.
 */
#include "game/missions/LevelPressure.h"

#include <algorithm>

#include "game/state/GlobalScripts.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/CharacterMotor.h"

namespace {
// Levels count from 1, so level 3 reads list[2]. A level below 1 or past the end returns false and
// leaves out untouched.
bool entryOf(const std::vector<float>& list, int level, float& out) {
    if (level < 1 || static_cast<std::size_t>(level) > list.size()) return false;
    out = list[static_cast<std::size_t>(level - 1)];
    return true;
}
}  // namespace

int LevelPressure::heldCount() const {
    return static_cast<int>(std::count_if(held_.begin(), held_.end(), [](const auto& r) { return r.get(); }));
}

void LevelPressure::lateUpdate() {
    const int level = GlobalScripts::CurrLevelIndex;
    world()->findAllWithTag("Enemy", enemies_);
    const std::vector<engine::GameObject*>& enemies = enemies_;
    float v = 0;
    // When play starts (the briefing closed), all of the group but the opening wave step out until their turn.
    if (!grouped_ && GlobalScripts::GameStarted && !enemies.empty()) {
        // Set even when openingWave has no entry for the level, so the split is tried once and
        // later spawns are not held back.
        grouped_ = true;
        if (entryOf(openingWave, level, v)) {
            int out = 0;
            for (engine::GameObject* g : enemies) {
                engine::GameObject* group = g->parent();
                if (!group || !group->name().starts_with(groupPrefix) || !g->getComponent<kits::CharacterAI>()) continue;
                // With v = 3 the first three stay out, and the fourth (out = 4) onwards is held.
                if (++out <= static_cast<int>(v)) continue;
                held_.emplace_back(g);
            }
            for (auto& r : held_) r->setActive(false);
        }
    }
    // References to destroyed zombies go first, so front() below is a live one and no interval is
    // spent on an empty place.
    std::erase_if(held_, [](const auto& r) { return !r; });
    if (!held_.empty() && GlobalScripts::GameStarted && !GlobalScripts::timeOver && entryOf(arrivalInterval, level, v)) {
        sinceArrival_ += engine::Time::deltaTime();
        if (sinceArrival_ >= v) {
            sinceArrival_ = 0;
            held_.front()->setActive(true);
            held_.erase(held_.begin());
        }
    }
    for (engine::GameObject* g : enemies) {
        auto* ai = g->getComponent<kits::CharacterAI>();
        if (!ai || std::any_of(tuned_.begin(), tuned_.end(), [g](const auto& r) { return r.get() == g; })) continue;
        // The list is pruned only when a newcomer is added; tunedCount_ still keeps the total ever
        // tuned.
        std::erase_if(tuned_, [](const auto& r) { return !r; });
        tuned_.emplace_back(g);
        ++tunedCount_;
        if (entryOf(noticeRange, level, v)) ai->noticeRange = v;
        if (entryOf(attackDamage, level, v)) ai->attackDamage = v;
        if (entryOf(attackInterval, level, v)) ai->attackInterval = v;
        if (auto* motor = g->getComponent<kits::CharacterMotor>(); motor && entryOf(walkSpeed, level, v))
            motor->walkSpeed = v;
        // A dead zombie is skipped, since this would give the body health again. A live one starts
        // at its full new maximum.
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
    v.field("groupPrefix", groupPrefix);
    v.field("openingWave", openingWave);
    v.field("arrivalInterval", arrivalInterval);
}

TF_COMPONENT(LevelPressure, [](auto& c) {
    c.method("tunedCount", &LevelPressure::tunedCount);
    c.method("heldCount", &LevelPressure::heldCount);
});
