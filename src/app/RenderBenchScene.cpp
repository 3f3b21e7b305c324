/*
 * Puts the world's CharacterAI objects in a fan ahead of /Robot and raises the health figures;
 * without a /Robot nothing changes.
 */
#include "app/RenderBenchScene.h"

#include "game/scene/GameManager1.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"

namespace app {

void RenderBenchScene::gatherInView(engine::World& world) {
    engine::GameObject* robot = world.find("/Robot");
    if (!robot) return;
    const engine::Vec3 at = robot->transform().position();
    engine::Vec3 ahead = robot->transform().forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    // A quarter turn of ahead on the ground, with the same length.
    const engine::Vec3 side{ahead.z, 0, -ahead.x};
    int i = 0;
    for (auto* ai : world.findObjectsOfType<kits::CharacterAI>()) {
        // The eighth one, i = 7, gets across 0 and r 17: straight ahead. Places repeat after 20.
        const float across = static_cast<float>(i % 5 - 2) * 0.45f;  // -0.9 .. 0.9 of the way ahead
        const float r = 5.0f + static_cast<float>(i % 4) * 4.0f;
        ai->transform().setPosition(at + (ahead + side * across) * r);
        ++i;
    }
    if (auto* health = robot->getComponent<kits::CharacterHealth>()) health->maxHealth = 1e12f;
    GameManager1::healthval = 1e12f;
    GameManager1::totalhealthval = 1e12f;
}

}  // namespace app
