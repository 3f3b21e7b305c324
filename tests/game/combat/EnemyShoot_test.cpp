// The enemy shooters of the game scene: the range edge, the vehicle that stops, fires and drives on, the
// turning rules, dead() and Die().

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"
#include "game/combat/EnemyShoot.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/flight/WeaponLauncher.h"
#include "platform/kits/waypoint/WaypointMover.h"

using gametest::GamePlayWorld;

namespace {

class Shooters : public GamePlayWorld {
protected:
    void SetUp() override {
        GamePlayWorld::SetUp();
        play(12);  // the robot stands far off in the west
        closeBriefing();
        car = object("/Combat/Vehicles/Car01");
        shooter = car->getComponent<EnemyShoot>();
        mover = car->getComponent<kits::WaypointMover>();
        turret = object("/Combat/Vehicles/Car01/Turret")->getComponent<kits::WeaponLauncher>();
        mover->speed = 0;  // the vehicle stays where the test puts it
        car->transform().setPosition({0, 0, 0});
        placeJet({0, 0, 100});
    }
    void placeJet(engine::Vec3 p) { object("/Jet")->transform().setPosition(p); }
    // Long enough for at least one physics step.
    void physicsStep() { step(2); }
    bool facing(engine::GameObject* go, engine::Vec3 dir) const {
        return engine::distance(go->transform().forward(), dir.normalized()) < 1e-3f;
    }

    engine::GameObject* car = nullptr;
    EnemyShoot* shooter = nullptr;
    kits::WaypointMover* mover = nullptr;
    kits::WeaponLauncher* turret = nullptr;
};

}  // namespace

TEST_F(Shooters, ATargetExactlyAtTheRangeIsOutOfRange) {
    ASSERT_FLOAT_EQ(shooter->playerDistance, 45);
    mover->pause();
    car->transform().setRotation(engine::Quat::euler(0, 40, 0));
    placeJet({45, 0, 0});
    const int shots = turret->shots();
    physicsStep();
    EXPECT_FALSE(mover->paused());  // sent on
    EXPECT_EQ(turret->shots(), shots);
    EXPECT_TRUE(facing(car, {0, 0, 1}));  // identity
}

TEST_F(Shooters, AVehicleStopsAndFiresInRangeAndDrivesOnWhenTheTargetLeaves) {
    placeJet({30, 20, 0});
    physicsStep();
    EXPECT_TRUE(mover->paused());
    EXPECT_GE(turret->shots(), 1);
    EXPECT_TRUE(facing(car, {30, 20, 0}));  // full aim, pitched up
    run(2);
    EXPECT_GE(turret->shots(), 4);  // at the turret's rate, 2 a second
    EXPECT_LE(turret->shots(), 6);

    placeJet({60, 20, 0});
    physicsStep();
    EXPECT_FALSE(mover->paused());
    EXPECT_TRUE(facing(car, {0, 0, 1}));
    mover->speed = 5;
    const engine::Vec3 before = car->transform().position();
    run(0.5);
    EXPECT_GT(engine::distance(car->transform().position(), before), 1.0f);
}

TEST_F(Shooters, AnObjectThatIsNotACarOnlyTurns) {
    engine::GameObject* drone = object("/Combat/Drones/Drone01");
    auto* droneMover = drone->getComponent<kits::WaypointMover>();
    droneMover->speed = 0;
    drone->transform().setPosition({0, 40, 0});
    placeJet({10, 40, 0});
    physicsStep();
    EXPECT_FALSE(droneMover->paused());
    EXPECT_TRUE(facing(drone, {1, 0, 0}));
}

TEST_F(Shooters, WithBothTargetsInRangeTheLevelTurnTowardTheSecondWins) {
    placeJet({0, 20, 30});
    object("/Robot")->transform().setPosition({20, 10, 0});
    physicsStep();
    EXPECT_TRUE(facing(car, {1, 0, 0}));  // level, toward the robot
    EXPECT_TRUE(mover->paused());         // the first target still stops the vehicle
}

TEST_F(Shooters, DeadDealsTheDamageOnlyWhileArmed) {
    auto* health = car->getComponent<kits::CharacterHealth>();
    EnemyShoot::checkDeath = false;
    shooter->dead();
    EXPECT_FLOAT_EQ(health->health, 300);
    EXPECT_EQ(count("dead"), 0);
    EnemyShoot::checkDeath = true;
    shooter->dead();
    shooter->dead();
    EXPECT_FLOAT_EQ(health->health, 300 - 2 * 10);
    EXPECT_EQ(count("dead"), 2);
}

TEST_F(Shooters, DieLeavesTheEnemyForFiveSeconds) {
    engine::Ref<engine::GameObject> ref(car);
    shooter->Die();
    run(4.9);
    EXPECT_TRUE(ref);
    run(0.2);
    EXPECT_FALSE(ref);
}
