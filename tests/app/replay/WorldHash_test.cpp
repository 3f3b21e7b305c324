// The world hash leaves sound out: what is heard (sources, their pitch and volume, objects that only carry
// sound) never tells two runs apart, while the world's own state still does.
#include "app/replay/WorldHash.h"

#include <gtest/gtest.h>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/flight/EngineSound.h"

using app::replay::WorldHash;

TEST(WorldHash, SoundIsNoPartOfTheWorldsState) {
    engine::World world;
    auto systems = engine::installStandardSystems(world);
    world.resetToEmptyScene();
    engine::GameObject* zombie = world.createObject("Zombie");
    auto* health = zombie->addComponent<kits::CharacterHealth>();
    const std::uint64_t before = WorldHash::of(world);

    auto* groan = zombie->addComponent<engine::AudioSource>();
    zombie->addComponent<kits::EngineSound>();
    engine::GameObject* bed = world.createObject("Ambience");
    bed->transform().setPosition({5, 0, 5});
    bed->addComponent<engine::AudioSource>()->loop = true;
    EXPECT_EQ(WorldHash::of(world), before);
    groan->pitch = 1.3f;
    groan->setVolume(0.2f);
    EXPECT_EQ(WorldHash::of(world), before);

    health->health = 40;  // the world's own state still counts
    EXPECT_NE(WorldHash::of(world), before);
}
