// The robot's guns and the jet's weapons in the game scene: the ammunition display, the empty-magazine fail,
// the vehicle link, the slow-motion bullet and its camera, the jet's fire button and the weapon cycle.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"
#include "game/combat/EnemyShoot.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/kits/character/Bullet.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/Gun.h"
#include "platform/kits/flight/WeaponController.h"
#include "platform/kits/waypoint/WaypointMover.h"

using gametest::GamePlayWorld;

namespace {

// Plays levels of the real game scene, fires the guns or the jet's weapons by direct calls, held
// buttons and taps, and reads the outcome from the UI, the log, the time scale and the mission
// counters. A test calls playing() first, because it loads the scene and sets the two gun
// pointers. Time moves only when a test steps or runs frames, so what is checked right after
// fire() happened inside that call.
class Guns : public GamePlayWorld {
protected:
    // Fetches the guns again on each call because play() loads the scene anew. A failed ASSERT
    // inside play() or closeBriefing() leaves only that helper, so the lookups here would still
    // run.
    void playing(int level) {
        play(level);
        closeBriefing();
        sniper = object("/Robot/Guns/Sniper")->getComponent<kits::Gun>();
        rifle = object("/Robot/Guns/Rifle")->getComponent<kits::Gun>();
    }
    // The robot on open ground 30 units in front of the stopped vehicle.
    void faceTheVehicle() {
        // With its speed at 0 the mover does not carry the vehicle away from the spot set next,
        // which keeps the distance at -10 - (-40) = 30 units.
        object("/Combat/Vehicles/Car01")->getComponent<kits::WaypointMover>()->speed = 0;
        object("/Combat/Vehicles/Car01")->transform().setPosition({0, 0, -10});
        object("/Robot")->transform().setPosition({0, 0, -40});
        object("/Robot")->transform().setRotation(engine::Quat::identity());
    }
    int bullets() const { return static_cast<int>(world.findObjectsOfType<kits::Bullet>().size()); }

    kits::Gun* sniper = nullptr;
    kits::Gun* rifle = nullptr;
};

}  // namespace

TEST_F(Guns, EmptyingTheMagazineFailsOnlyTheSniperLevels) {
    struct Row {
        int level;
        bool fails;
    };
    for (Row r : {Row{3, true}, Row{5, true}, Row{8, false}}) {
        SCOPED_TRACE(r.level);
        playing(r.level);
        // One round left means a single shot empties the magazine. The reserve is checked to be
        // above 0, so the fail comes from the empty magazine and not from running out of
        // ammunition altogether.
        sniper->loaded = 1;
        ASSERT_GT(sniper->reserve, 0);
        ASSERT_TRUE(sniper->fire());
        EXPECT_EQ(text("/Canvas/RobotControls/AmmoText"), " 0");
        // The checks at 1.9 and 2.1 seconds bracket a delay of about two seconds before the fail
        // panel. Level 8 must still show no panel at the second check.
        run(1.9);
        EXPECT_FALSE(shown("/Canvas/FailPanel"));
        run(0.2);
        EXPECT_EQ(shown("/Canvas/FailPanel"), r.fails);
    }
}

TEST_F(Guns, TheDisplayFollowsTheGunThatBecameActiveOrFiredLast) {
    playing(8);
    EXPECT_EQ(text("/Canvas/RobotControls/AmmoText"), " " + std::to_string(sniper->loaded));
    // Activating the rifle changes the display at once, with no frame in between. The sniper's
    // shot then takes it back, showing 9 of the 10 rounds it held.
    object("/Robot/Guns/Rifle")->setActive(true);
    EXPECT_EQ(text("/Canvas/RobotControls/AmmoText"), " 30");
    sniper->fire();
    EXPECT_EQ(text("/Canvas/RobotControls/AmmoText"), " 9");
}

TEST_F(Guns, AHitBoxShotSlowsTheGameAndTakesTheCameraUntilItsBulletIsGone) {
    playing(12);
    faceTheVehicle();
    step(2);
    sniper->aimAtObject(object("/Combat/Vehicles/Car01/HitBox"));
    ASSERT_TRUE(sniper->fire());
    EXPECT_EQ(sniper->lastShot().target.get(), object("/Combat/Vehicles/Car01/HitBox"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_FALSE(shown("/Robot/RobotCamera"));
    // run() counts real time, so at a time scale of 0.1 these 3 seconds move the bullet 0.3 * 60 =
    // 18 of its 30 units. The next 3 seconds bring it to 36, past the target, and the normal speed
    // and camera return.
    run(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);  // 30 units at 60 a second, a tenth as fast
    run(3);
    EXPECT_EQ(bullets(), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(shown("/Robot/RobotCamera"));

    // The next shot at anything else, and a shot at nothing, fly as ordinary bullets.
    run(1);
    // The same vehicle, but aimed at its root instead of the HitBox child, so the time scale stays
    // at 1.
    sniper->aimAtObject(object("/Combat/Vehicles/Car01"));
    ASSERT_TRUE(sniper->fire());
    EXPECT_EQ(sniper->lastShot().target.get(), object("/Combat/Vehicles/Car01"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    run(1.1);
    sniper->aimAt({0, 500, -40});
    ASSERT_TRUE(sniper->fire());
    EXPECT_FALSE(sniper->lastShot().struck);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(shown("/Robot/RobotCamera"));
}

TEST_F(Guns, AShotOfALinkedGunDamagesTheVehicleOnlyWhenItIsACar) {
    playing(12);
    object("/Robot/Guns/Rifle")->setActive(true);
    step();
    auto* car = object("/Combat/Vehicles/Car01");
    auto* health = car->getComponent<kits::CharacterHealth>();
    // Aimed high into the sky, so the health lost below comes through the gun's link to the
    // vehicle and not from a bullet striking it.
    rifle->aimAt({0, 500, 0});
    ASSERT_TRUE(rifle->fire());
    EXPECT_FLOAT_EQ(health->health, 290);
    EXPECT_EQ(count("carCar01"), 1);
    EXPECT_EQ(count("dead"), 1);
    EXPECT_EQ(count("firing"), 1);

    car->setTag("Untagged");
    run(0.2);
    // The shot has to succeed here; a refused one would also leave the health at 290 and prove
    // nothing about the tag.
    ASSERT_TRUE(rifle->fire());
    EXPECT_FLOAT_EQ(health->health, 290);
    EXPECT_EQ(count("dead"), 1);

    // Destroyed, the link no longer counts as set.
    car->setTag("Car");
    // Low enough for the next linked shot to destroy the vehicle. The step after it ends the
    // frame, and the link then reads as unset. That shot logs the second "dead"; the last one
    // fires without a link and adds none.
    health->health = 5;
    run(0.2);
    rifle->fire();
    step();
    EXPECT_FALSE(rifle->enemy);
    run(0.2);
    ASSERT_TRUE(rifle->fire());
    EXPECT_EQ(count("dead"), 2);
    EXPECT_EQ(MissionHandler::carCount, 1);
}

TEST_F(Guns, HoldingSpaceFiresTheFirstAndThirdWeaponsAtTheirRates) {
    playing(12);
    gm().jetTranformation();
    auto* wc = object("/Jet")->getComponent<kits::WeaponController>();
    struct Row {
        int weapon;
        int minShots, maxShots;  // in one second
    };
    // Weapon 1 must fire nothing while space is held, even though Gunfires is still true. The
    // ranges for the other two leave room for where the shots fall within the second.
    for (Row r : {Row{0, 7, 9}, Row{1, 0, 0}, Row{2, 2, 3}}) {
        SCOPED_TRACE(r.weapon);
        wc->CurrentWeapon = r.weapon;
        auto& launcher = wc->WeaponLists[static_cast<std::size_t>(r.weapon)];
        // shots() keeps counting across the rows, since the scene is not reloaded, so each row
        // measures the difference.
        const int before = launcher->shots();
        engine::VirtualButtons::setDown("space");
        run(1);
        EXPECT_TRUE(wc->Gunfires);
        const int fired = launcher->shots() - before;
        EXPECT_GE(fired, r.minShots);
        EXPECT_LE(fired, r.maxShots);
        for (std::size_t i = 0; i < wc->WeaponLists.size(); ++i)
            EXPECT_EQ(wc->WeaponLists[i]->active, static_cast<int>(i) == r.weapon);
        engine::VirtualButtons::setUp("space");
        step();
        EXPECT_FALSE(wc->Gunfires);
        const int held = launcher->shots();
        run(1);
        EXPECT_EQ(launcher->shots(), held);
        run(3);  // past every rate and reload
    }
}

TEST_F(Guns, TheWeaponSwitchCyclesThroughThreeAndSwapsTheIndicators) {
    playing(12);
    gm().jetTranformation();
    step();
    // From weapon 0 the taps give 1, 2, 0 and 1 again. The missile indicator belongs to weapon 1
    // alone; 0 and 2 both show the gun.
    const int expectedWeapon[] = {1, 2, 0, 1};
    const bool missileShown[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        tap("/Canvas/JetControls/WeaponSwitch");
        auto* wc = object("/Jet")->getComponent<kits::WeaponController>();
        EXPECT_EQ(wc->CurrentWeapon, expectedWeapon[i]) << i;
        EXPECT_EQ(shown("/Canvas/JetControls/WeaponSwitch/Missile"), missileShown[i]) << i;
        EXPECT_EQ(shown("/Canvas/JetControls/WeaponSwitch/Gun"), !missileShown[i]) << i;
    }
}
