/*
 * Polls once per update: counts the objects carrying the template's tag, advances a frame counter,
 * and drops at most one stretched copy when the count is short and the counter has reached its
 * limit.
 */
#include "game/combat/Spawner.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/world/World.h"

namespace {
constexpr int kDefaultFrames = 10;
constexpr float kDropHeight = 20;
}  // namespace

void Spawner::start() {
    // The spawner's marker is for the level's builders, not for play.
    if (auto* r = getComponent<engine::MeshRenderer>()) r->setEnabled(false);
}

void Spawner::update() {
    const int n = world()->countWithTag(Objectman->tag());
    timeSpawn += 1;
    const int limit = timeSpawnMax > 0 ? timeSpawnMax : kDefaultFrames;
    // The counter keeps running while the population is full, so after a long full spell the first
    // gap is filled at once and the next one waits out the limit.
    if (!(enemyCount > static_cast<float>(n)) || timeSpawn < static_cast<float>(limit)) return;
    const int rx = engine::Random::range(-radiun, radiun);
    const int rz = engine::Random::range(-radiun, radiun);
    const engine::Vec3 at = transform().position() +
                            engine::Vec3{static_cast<float>(rx), kDropHeight, static_cast<float>(rz)};
    engine::GameObject* copy = engine::instantiate(*Objectman, at, engine::Quat::identity());
    const float x = copy->transform().localScale().x;
    const int s = engine::Random::range(5, 20);
    // Only x is stretched; y and z both take the copy's former x scale, so x = 2 with s = 12 gives
    // (12, 2, 2).
    copy->transform().setLocalScale({static_cast<float>(s), x, x});
    timeSpawn = 0;
}

void Spawner::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("Objectman", Objectman);
    v.field("timeSpawn", timeSpawn);
    v.field("timeSpawnMax", timeSpawnMax);
    v.field("enemyCount", enemyCount);
    v.field("radiun", radiun);
}

TF_COMPONENT(Spawner);
