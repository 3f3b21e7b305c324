// The enemy spawner: frames between spawns, the target population, placement and the stretch rule.

#include <gtest/gtest.h>

#include "game/combat/Spawner.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"

namespace {

// Runs a Spawner through whole world ticks and judges it by counting the objects tagged Crawler.
// The template carries that tag too but is created in the template scene, and the tests expecting
// a count of 0 rely on it staying out of the tally. Each test sets the target and interval on the
// spawner's fields, runs frames, then reads counts or transforms. The random seed is fixed before
// each test, so placement and stretch repeat from run to run.
class Spawning : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::seed(7);
        world.resetToEmptyScene();
        templ = world.createObject("Crawler", &world.templateScene());
        templ->setTag("Crawler");
        templ->transform().setLocalScale({1, 2, 3});
        engine::GameObject* s = world.createObject("Spawner");
        s->transform().setPosition({100, 5, -50});
        marker = s->addComponent<engine::MeshRenderer>();
        spawner = s->addComponent<Spawner>();
        spawner->Objectman = templ;
    }
    int crawlers() const { return world.countWithTag("Crawler"); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(1.0 / 60);
    }

    engine::World world;
    // Declared after the world because it is built from it; members are destroyed in reverse
    // order, so the systems go first.
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
    engine::GameObject* templ = nullptr;
    engine::MeshRenderer* marker = nullptr;
    Spawner* spawner = nullptr;
};

}  // namespace

TEST_F(Spawning, EveryTenthFrameUntilTheTargetIsReached) {
    spawner->enemyCount = 3;
    frames(9);
    EXPECT_EQ(crawlers(), 0);
    EXPECT_FALSE(marker->enabled());
    frames(1);
    EXPECT_EQ(crawlers(), 1);
    frames(9);
    EXPECT_EQ(crawlers(), 1);
    frames(1);
    EXPECT_EQ(crawlers(), 2);
    frames(10);
    EXPECT_EQ(crawlers(), 3);
    frames(50);
    EXPECT_EQ(crawlers(), 3);
    // The third spawn, at frame 30, restarted the counter, so the 50 frames since then read as 50.
    EXPECT_FLOAT_EQ(spawner->timeSpawn, 50);  // the counter keeps rising while full
    // One gone: its follower comes in the same frame, the limit long past.
    engine::destroy(world.findWithTag("Crawler"));
    frames(1);  // destroyed at the end of this frame
    frames(1);
    EXPECT_EQ(crawlers(), 3);
}

TEST_F(Spawning, AFractionalTargetTopsUpToTheNextWholeNumber) {
    struct Row {
        int present;
        int expected;
    };
    // With a target of 3.5, 3 present is still below it and one more comes; 4 is above it and
    // nothing is added.
    for (Row r : {Row{3, 4}, Row{4, 4}}) {
        SCOPED_TRACE(r.present);
        world.forEachObject([](engine::GameObject& g) {
            if (g.compareTag("Crawler")) engine::destroy(&g);
        });
        // Lets the marked copies of the previous row go before new ones are made, or they would be
        // counted too.
        frames(1);
        for (int i = 0; i < r.present; ++i) engine::instantiate(*templ)->setActive(true);
        spawner->enemyCount = 3.5f;
        spawner->timeSpawnMax = 1;
        frames(3);
        EXPECT_EQ(crawlers(), r.expected);
    }
}

TEST_F(Spawning, CopiesAreStretchedAndPlacedAboveTheSquare) {
    spawner->enemyCount = 400;
    spawner->timeSpawnMax = 1;
    spawner->radiun = 4;
    frames(300);
    int seenLow = 0, seenHigh = 0;
    bool sawS5 = false, sawS19 = false;
    for (engine::GameObject* g : world.findAllWithTag("Crawler")) {
        const engine::Vec3 p = g->transform().position();
        const engine::Vec3 s = g->transform().localScale();
        const float dx = p.x - 100, dz = p.z + 50;
        EXPECT_FLOAT_EQ(p.y, 25);
        // A radius of 4 gives offsets from -4 up to 3 around the spawner at x 100, z -50: the
        // upper end is left out.
        EXPECT_TRUE(dx >= -4 && dx <= 3 && dz >= -4 && dz <= 3) << dx << " " << dz;
        seenLow += dx == -4;
        seenHigh += dz == 3;
        EXPECT_TRUE(s.x >= 5 && s.x <= 19 && s.x == std::floor(s.x)) << s.x;
        sawS5 = sawS5 || s.x == 5;
        sawS19 = sawS19 || s.x == 19;
        // The template's scale of 1, 2, 3 is replaced, not multiplied: y and z end at 1.
        EXPECT_FLOAT_EQ(s.y, 1);
        EXPECT_FLOAT_EQ(s.z, 1);
    }
    EXPECT_GT(seenLow, 0);
    EXPECT_GT(seenHigh, 0);
    EXPECT_TRUE(sawS5 && sawS19);
}

TEST_F(Spawning, NoTargetSpawnsNothing) {
    frames(100);
    EXPECT_EQ(crawlers(), 0);
}
