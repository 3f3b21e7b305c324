// The character kit's gun aimed through a sight: a shot leaves from the eye along the crosshair and strays
// within the gun's cone, which each shot widens and time narrows again, and a scope's share narrows; a shot
// aimed by code goes true; a target pressed against the muzzle is still struck.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/render/Camera.h"
#include "game/GamePlayWorld.h"
#include "platform/kits/character/Gun.h"

using gametest::GamePlayWorld;

namespace {

// The robot's sniper in level 8, its sight the robot's camera, a wall set square across the view 8 m ahead.
class GunThroughSight : public GamePlayWorld {
protected:
    void SetUp() override {
        GamePlayWorld::SetUp();
        play(8);
        closeBriefing();
        engine::Random::seed(7);
        shooter = object("/Robot");
        gun = object("/Robot/Guns/Sniper")->getComponent<kits::Gun>();
        sight = gun->sight.get();
        ASSERT_NE(sight, nullptr);
        gun->fireRate = 0;  // as fast as it is asked
        gun->loaded = gun->magazineSize = 1000;
        engine::GameObject* wall = world.createObject("Wall");
        wall->transform().setPosition(sight->transform().position() + sight->transform().forward() * 8);
        wall->transform().setRotation(sight->transform().rotation());
        wall->addComponent<engine::BoxCollider>()->size = {60, 60, 0.2f};
        step();
    }
    // How far the last shot struck from the crosshair's line, in degrees seen from the eye.
    float strayDegrees() const {
        const engine::Vec3 eye = sight->transform().position();
        const engine::Vec3 to = (gun->lastShot().point - eye).normalized();
        const float c = std::clamp(engine::dot(to, sight->transform().forward()), -1.0f, 1.0f);
        return std::acos(c) * 57.29578f;
    }
    float widestOf(int shots) {
        float widest = 0;
        for (int i = 0; i < shots; ++i) {
            EXPECT_TRUE(gun->fire());
            EXPECT_TRUE(gun->lastShot().struck);
            widest = std::max(widest, strayDegrees());
        }
        return widest;
    }

    engine::GameObject* shooter = nullptr;
    engine::Camera* sight = nullptr;
    kits::Gun* gun = nullptr;
};

}  // namespace

TEST_F(GunThroughSight, ShotsStrayWithinTheConeAndTheScopeNarrowsIt) {
    struct Case {
        float spread, scale;
        float atMost, atLeast;  // the widest stray of 200 shots lies between these
    };
    for (const Case& c : {Case{0, 1, 0.01f, 0}, Case{2, 1, 2.05f, 1.5f}, Case{2, 0.25f, 0.52f, 0.35f},
                          Case{0.8f, 1, 0.82f, 0.6f}}) {
        gun->spread = c.spread;
        gun->spreadScale = c.scale;
        gun->kick = 0;
        const float widest = widestOf(200);
        EXPECT_LE(widest, c.atMost) << c.spread << " x " << c.scale;
        EXPECT_GE(widest, c.atLeast) << c.spread << " x " << c.scale;
    }
}

TEST_F(GunThroughSight, EachShotWidensTheConeUntilTimeWearsTheKickOff) {
    gun->spread = 0.5f;
    gun->kick = 1;
    gun->kickRecovery = 2;
    gun->maxSpread = 3;
    EXPECT_FLOAT_EQ(gun->currentSpread(), 0.5f);
    gun->fire();
    EXPECT_NEAR(gun->currentSpread(), 1.5f, 1e-3f);
    gun->fire();
    gun->fire();
    gun->fire();
    EXPECT_NEAR(gun->currentSpread(), 3, 1e-3f);  // capped
    run(1);  // a second: 2 degrees worn off
    EXPECT_NEAR(gun->currentSpread(), 1.5f, 0.05f);
    run(2);
    EXPECT_NEAR(gun->currentSpread(), 0.5f, 1e-3f);
}

TEST_F(GunThroughSight, AShotAimedByCodeGoesTrueAndATargetAtTheMuzzleIsStruck) {
    gun->spread = 5;
    engine::GameObject* mark = world.createObject("Mark");
    mark->transform().setPosition(sight->transform().position() + sight->transform().forward() * 6 +
                                  sight->transform().right() * 1.5f);
    mark->addComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    step();
    for (int i = 0; i < 20; ++i) {
        gun->aimAt(mark->transform().position());
        ASSERT_TRUE(gun->fire());
        EXPECT_EQ(gun->lastShot().target.get(), mark);
    }
    // A zombie pressed against the muzzle (the muzzle inside it, the eye behind it) takes the shot through the
    // sight, which a ray from inside it would miss.
    gun->spread = 0;
    engine::GameObject* close = world.createObject("Close");
    const engine::Vec3 muzzle = (gun->muzzle ? gun->muzzle->transform() : gun->transform()).position();
    // Round the muzzle and the crosshair's line beside it, as a zombie's body at arm's length.
    const engine::Vec3 eye = sight->transform().position(), ahead = sight->transform().forward();
    const engine::Vec3 onLine = eye + ahead * engine::dot(muzzle - eye, ahead);
    const float across = engine::distance(muzzle, onLine) + 0.6f;
    close->transform().setPosition((muzzle + onLine) * 0.5f);
    close->addComponent<engine::BoxCollider>()->size = {across, across, across};
    ASSERT_GT(engine::dot(muzzle - eye, ahead), across);  // the eye outside it
    // The player's look again (the code's aim let go): the shot goes through the sight.
    engine::VirtualAxes::set(engine::VirtualAxes::kAim, {0.01f, 0});
    step();
    engine::VirtualAxes::set(engine::VirtualAxes::kAim, {0, 0});
    ASSERT_TRUE(gun->fire());
    EXPECT_EQ(gun->lastShot().target.get(), close);
}
