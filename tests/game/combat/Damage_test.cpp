// Hits and deaths in the game scene: the zombie counted once, the player's two deaths with their delays, the
// flight kit's rules, the enemy vehicle's wreck, the health bar, DamageManager1 and ShooterHealth.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"
#include "game/combat/DamageManager1.h"
#include "game/combat/EnemyShoot.h"
#include "game/combat/ShooterHealth.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/random/Random.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/CharacterMotor.h"
#include "platform/kits/flight/FlightDamage.h"
#include "platform/kits/flight/FlightDeathHook.h"
#include "platform/kits/flight/FlightProjectile.h"

using gametest::GamePlayWorld;

namespace {

// These tests deal hits by calling the kits' damage methods directly, then read the outcome from
// the kill counters, the health pool in GameManager1::healthval, the log and the fail panel.
// Counters and log lines change within the call, while the removal of objects and the fail panel
// need frames to pass, so the tests step or run the world before checking those. The counters and
// the pool are statics shared by the whole process; the base fixture's SetUp resets them, and a
// test that sets the pool does so after playing().
class Combat : public GamePlayWorld {
protected:
    // A level in play, briefing closed.
    void playing(int level) {
        // The scene must be loaded first, because closing the briefing taps a button found in it.
        // Both calls run a frame, so the level is already under way when a test begins.
        play(level);
        closeBriefing();
    }
    engine::GameObject* zombie() const { return world.find("/EnemyGroup07/Zombie01"); }
    // Both hit point fields get the same value, so the enemy starts whole and marks derived from
    // the maximum, such as the half at which the fire starts, follow from the number passed in.
    kits::FlightDamage* flightEnemy(const char* name, const char* tag, float hp) {
        engine::GameObject* go = world.createObject(name);
        go->setTag(tag);
        auto* fd = go->addComponent<kits::FlightDamage>();
        fd->hitPoints = hp;
        fd->maxHitPoints = hp;
        return fd;
    }
};

}  // namespace

TEST_F(Combat, AZombieHitToZeroIsCountedOnceAndGoneThatFrame) {
    playing(7);
    engine::GameObject* z = zombie();
    ASSERT_NE(z, nullptr);
    auto* h = z->getComponent<kits::CharacterHealth>();
    h->health = h->maxHealth = 100;  // the template's (the level's pressure raises it)
    // The Ref turns false once the object is destroyed, which a raw pointer like z cannot tell.
    engine::Ref<engine::GameObject> ref(z);
    const int before = MissionHandler::robotCount;
    h->DealCharacterDamage(60);
    EXPECT_FLOAT_EQ(h->health, 40);
    h->DealCharacterDamage(40);
    EXPECT_EQ(MissionHandler::robotCount, before + 1);
    h->DealCharacterDamage(40);  // the same frame: changes nothing
    h->CharacterHitTaken(kits::CharacterHit{40, {}, {}});
    EXPECT_EQ(MissionHandler::robotCount, before + 1);
    EXPECT_FALSE(h->getComponent<kits::CharacterMotor>()->isAlive());
    EXPECT_TRUE(ref);  // still there until the end of the frame
    // Ending the frame carries out the destruction, so z and h must not be used past this point.
    step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), std::to_string(before + 1) + "/6");
}

TEST_F(Combat, TheMotorDiesOnceSoHitsAfterDeathCountNothing) {
    playing(7);
    auto* h = zombie()->getComponent<kits::CharacterHealth>();
    // No frame runs between the hits, so the object outlives its death and h stays valid for all
    // five. The surplus damage must neither raise the counter again nor push health below 0.
    for (int i = 0; i < 5; ++i) h->DealCharacterDamage(100);
    EXPECT_EQ(MissionHandler::robotCount, 1);
    EXPECT_EQ(count("success"), 0);
    EXPECT_TRUE(h->dead);
    EXPECT_FLOAT_EQ(h->health, 0);
}

TEST_F(Combat, TheRobotsDeathLeavesThePoolAtZeroAndFailsFiveSecondsLater) {
    playing(8);
    auto* h = object("/Robot")->getComponent<kits::CharacterHealth>();
    // The robot's hits are drawn from this pool: 30 - 10 leaves 20, and the next 50 would give -30
    // but the pool stops at 0.
    GameManager1::healthval = 30;
    h->DealCharacterDamage(10);
    EXPECT_FLOAT_EQ(GameManager1::healthval, 20);
    EXPECT_FLOAT_EQ(h->health, 500);  // the robot's own health is not the pool
    h->DealCharacterDamage(50);
    EXPECT_FLOAT_EQ(GameManager1::healthval, 0);
    EXPECT_FALSE(h->getComponent<kits::CharacterMotor>()->isAlive());
    // 4.9 s and then 5.1 s after the death bracket the five-second delay without depending on the
    // exact frame.
    run(4.9);
    EXPECT_FALSE(shown("/Canvas/FailPanel"));
    run(0.2);
    EXPECT_TRUE(shown("/Canvas/FailPanel"));
    EXPECT_TRUE(shown("/Robot"));  // not destroyed here
}

TEST_F(Combat, TheJetsDeathLeavesThePoolNegativeAndFailsThreeSecondsLater) {
    playing(8);
    gm().jetTranformation();
    engine::Ref<engine::GameObject> jet(object("/Jet"));
    GameManager1::healthval = 30;
    jet->getComponent<kits::FlightDamage>()->ApplyFlightDamage(50, nullptr);
    // Unlike the robot's hit, the jet's is not held at zero: 30 - 50 stays at -20.
    EXPECT_FLOAT_EQ(GameManager1::healthval, -20);
    step();
    EXPECT_FALSE(jet);  // the kit's death step
    // With the single step above, this makes about 2.82 s since the death, and the next run brings
    // it to about 3.12 s, either side of three seconds.
    run(2.8);
    EXPECT_FALSE(shown("/Canvas/FailPanel"));
    run(0.3);
    EXPECT_TRUE(shown("/Canvas/FailPanel"));
}

TEST_F(Combat, WhileThePoolIsEmptyAnyHitKillsAFlightKitEnemy) {
    playing(12);
    auto* drone = flightEnemy("Drone", "Enemy", 500);
    auto* hook = drone->gameObject()->addComponent<kits::FlightDeathHook>();
    engine::GameObject* killer = world.createObject("Killer");
    GameManager1::healthval = 0;
    const int before = MissionHandler::jetCount;
    drone->ApplyFlightDamage(1, killer);
    EXPECT_EQ(MissionHandler::jetCount, before + 1);
    EXPECT_EQ(hook->killer.get(), killer);
    // The drone still has 499 of its 500 points, so its death came from the empty pool and not
    // from its own damage.
    EXPECT_FLOAT_EQ(drone->hitPoints, 499);
    step();
    EXPECT_EQ(world.find("Drone"), nullptr);
    EXPECT_FALSE(shown("/Canvas/FailPanel"));
}

TEST_F(Combat, AFlightKitCarRunningOutFailsTheLevel) {
    playing(12);
    // A filled pool keeps the empty-pool rule out of play, so the car has to run out of its own
    // points: 40 - 30 leaves 10, and the second 30 finishes it.
    GameManager1::healthval = 500;
    auto* car = flightEnemy("FlyingCar", "Car", 40);
    car->ApplyFlightDamage(30, nullptr);
    EXPECT_FLOAT_EQ(car->hitPoints, 10);
    car->ApplyFlightDamage(30, nullptr);
    EXPECT_EQ(MissionHandler::jetCount, 0);
    run(2.9);
    EXPECT_FALSE(shown("/Canvas/FailPanel"));
    run(0.2);
    EXPECT_TRUE(shown("/Canvas/FailPanel"));
}

TEST_F(Combat, AFlightKitHitBelowZeroIsIgnoredAndTheFireStartsBelowHalf) {
    playing(12);
    GameManager1::healthval = 500;
    auto* drone = flightEnemy("Drone", "Enemy", 101);
    engine::GameObject* fire = world.createObject("Fire");
    fire->setActive(false);
    drone->onFire = fire;
    drone->ApplyFlightDamage(51, nullptr);  // 50 is not below int(50.5) = 50
    EXPECT_FALSE(fire->activeSelf());
    // 50 - 1 gives 49, the first value below the mark of 50.
    drone->ApplyFlightDamage(1, nullptr);
    EXPECT_TRUE(fire->activeSelf());
    drone->hitPoints = -1;
    drone->ApplyFlightDamage(10, nullptr);
    EXPECT_FLOAT_EQ(drone->hitPoints, -1);
    EXPECT_EQ(MissionHandler::jetCount, 0);
}

TEST_F(Combat, AVehiclesDeathLeavesOneExplosionAndAWreckThatFliesApartAndVanishes) {
    playing(12);
    engine::GameObject* car = object("/Combat/Vehicles/Car01");
    car->transform().setPosition({5, 0, 5});
    auto* h = car->getComponent<kits::CharacterHealth>();
    // Raised beforehand so that the check below can show the death clearing it.
    EnemyShoot::checkDeath = true;
    h->DealCharacterDamage(1000);
    EXPECT_EQ(MissionHandler::carCount, 1);
    EXPECT_FALSE(EnemyShoot::checkDeath);
    EXPECT_EQ(count("done1"), 1);
    h->DealCharacterDamage(1000);  // the same frame, already at 0
    EXPECT_EQ(MissionHandler::carCount, 1);

    // Every piece of the wreck, root included, stands alone with a body of its own.
    std::vector<engine::Ref<engine::GameObject>> pieces;
    std::vector<std::string> names;
    world.forEachObject([&](engine::GameObject& g) {
        auto* body = g.getComponent<engine::Rigidbody>();
        if (body && !body->isKinematic) {  // the objectives' places carry kinematic bodies
            EXPECT_EQ(g.parent(), nullptr) << g.name();
            EXPECT_FLOAT_EQ(body->mass, 2);
            pieces.emplace_back(&g);
            names.push_back(g.name());
        }
    });
    // Comparing whole vectors fixes the number of pieces and the order in which the world visits
    // them, not just their names.
    EXPECT_EQ(names, (std::vector<std::string>{"dummyCar", "Cab", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}));
    EXPECT_NE(world.find("Explosion"), nullptr);
    step();
    EXPECT_EQ(world.find("/Combat/Vehicles/Car01"), nullptr);
    bool moved = false;
    for (auto& p : pieces) moved = moved || p->getComponent<engine::Rigidbody>()->velocity.length() > 0;
    EXPECT_TRUE(moved);
    // The step above plus 4.8 s is just short of five seconds, and the further 0.3 s passes it.
    run(4.8);
    for (auto& p : pieces) EXPECT_TRUE(p);
    run(0.3);
    for (auto& p : pieces) EXPECT_FALSE(p);
}

TEST_F(Combat, TheBarShowsTheHealthBeforeADirectHitAndAfterARegisteredOne) {
    playing(7);
    auto* h = zombie()->getComponent<kits::CharacterHealth>();
    ASSERT_TRUE(h->bar);
    h->health = h->maxHealth = 100;  // the template's (the level's pressure raises it)
    h->DealCharacterDamage(25);
    // The direct hit sets the bar before subtracting, so it still shows 100/100 while health is
    // already 75. The registered hit below sets it afterwards: 75 - 25 = 50, hence 0.5.
    EXPECT_FLOAT_EQ(h->bar->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(h->health, 75);
    h->CharacterHitTaken(kits::CharacterHit{25, {}, {}});
    EXPECT_FLOAT_EQ(h->bar->fillAmount(), 0.5f);
}

TEST_F(Combat, DamageManagerStartsByTagAndAPlayerHolderFailsTheLevel) {
    playing(12);
    struct Row {
        const char* tag;
        int hp;
    };
    for (Row r : {Row{"Player", 5000}, Row{"tank", 300}, Row{"Untagged", 100}}) {
        engine::GameObject* go = world.createObject(std::string("Holder_") + r.tag);
        // The object stays inactive until its tag is set, because the starting HP is chosen by tag
        // when the component comes alive on activation.
        go->setActive(false);
        go->setTag(r.tag);
        auto* dm = go->addComponent<DamageManager1>();
        go->setActive(true);
        EXPECT_EQ(dm->HP, r.hp) << r.tag;
    }
    auto* tank = world.find("Holder_tank")->getComponent<DamageManager1>();
    tank->ApplyDamage(300);
    EXPECT_FALSE(tank->armed());  // died once, quietly
    tank->ApplyDamage(10);         // at exactly 0 it still takes the hit
    EXPECT_EQ(tank->HP, -10);
    // HP is now -10, and a holder below zero ignores hits, so the value stays put.
    tank->ApplyDamage(10);
    EXPECT_EQ(tank->HP, -10);

    engine::Ref<engine::GameObject> player(world.find("Holder_Player"));
    auto* dm = player->getComponent<DamageManager1>();
    dm->ApplyDamage(5000);
    EXPECT_EQ(count("attacked!!!"), 1);
    dm->ApplyDamage(1);  // at 0: runs Dead again
    EXPECT_EQ(count("attacked!!!"), 2);
    // No frame ran between the two deaths, so their delays count from the same moment. The holder
    // goes between 1.4 s and 1.6 s, and the panel is up by 3.1 s.
    run(1.4);
    EXPECT_TRUE(player);
    run(0.2);
    EXPECT_FALSE(player);
    run(1.5);
    EXPECT_TRUE(shown("/Canvas/FailPanel"));
}

TEST_F(Combat, APlayerHandTouchFinishesAnEnemyOnlyAtAnEmptyBar) {
    playing(12);
    engine::GameObject* car = object("/Combat/Vehicles/Car01");
    engine::Ref<engine::GameObject> carRef(car);
    auto* bar = object("/Combat/Vehicles/Car01/HealthBar")->getComponent<engine::ui::Image>();
    engine::GameObject* hand = world.createObject("Hand");
    hand->setTag("PlayerHand");
    auto* handCollider = hand->addComponent<engine::BoxCollider>();
    engine::GameObject* foot = world.createObject("Foot");
    auto* footCollider = foot->addComponent<engine::BoxCollider>();

    bar->setFillAmount(0.01f);
    // The trigger message is sent by hand, so the colliders need not overlap. At a fill of 0.01
    // the touch is logged but the enemy keeps its ShooterHealth.
    engine::Physics::sendTriggerEnter(*car, *handCollider);
    EXPECT_EQ(count("Collider:PlayerHand"), 1);
    step();
    EXPECT_NE(car->getComponent<ShooterHealth>(), nullptr);

    bar->setFillAmount(0);
    engine::Physics::sendTriggerEnter(*car, *footCollider);  // another tag: ignored
    EXPECT_EQ(count("Collider:PlayerHand"), 1);
    engine::Physics::sendTriggerEnter(*car, *handCollider);
    step();
    // The component goes first, within a frame of the touch, while the car itself stays for about
    // five seconds more.
    EXPECT_EQ(car->getComponent<ShooterHealth>(), nullptr);
    run(4.8);
    EXPECT_TRUE(carRef);
    run(0.3);
    EXPECT_FALSE(carRef);
}

TEST_F(Combat, AnEnemyProjectileDealsTheShootersDamageToACharacter) {
    playing(12);
    auto* robot = object("/Robot")->getComponent<kits::CharacterHealth>();
    (void)robot;
    GameManager1::healthval = 500;
    engine::GameObject* shell = world.createObject("Shell");
    auto* p = shell->addComponent<kits::FlightProjectile>();
    // A value of its own for the shell lets the checks tell which damage was used: the robot's hit
    // costs the pool the shooter's damage, the jet's costs these 77.
    p->damage = 77;
    engine::Collision c;
    c.gameObject = object("/Robot");
    p->ProjectileImpact(c);
    EXPECT_FLOAT_EQ(GameManager1::healthval, 500 - static_cast<float>(EnemyShoot::instance->damage));
    c.gameObject = object("/Jet");
    // The same shell can strike twice because no frame passes between the impacts.
    p->ProjectileImpact(c);
    EXPECT_FLOAT_EQ(GameManager1::healthval, 500 - static_cast<float>(EnemyShoot::instance->damage) - 77);
    EXPECT_EQ(count("condition1"), 1);
}
