// Rigid bodies, triggers, collisions and ray casts in the physics step.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;
using probes::PhysicsProbe;
using testing_support::clearTrace;
using testing_support::trace;
using Strings = std::vector<std::string>;

namespace {

// Fixture for the physics tests. A test builds its scene in the world, calls tick to run frames,
// then reads transforms, velocities, the counters of systems->physics() or the shared trace that
// probes write to. At normal time scale a frame lasts 0.02 s, the same as one fixed step, so
// tick(n) means n steps. Contacts are worked out during a tick, whereas ray casts answer at once
// from the current poses.
class PhysicsTest : public uitest::UiWorld {
protected:
    // The body gets no collider, so it falls and moves but touches nothing until a test adds one.
    // Gravity acts on it unless the test clears useGravity or makes it kinematic.
    GameObject* body(const std::string& name, Vec3 at, float mass = 1) {
        auto* go = world.createObject(name);
        go->transform().setPosition(at);
        go->addComponent<Rigidbody>()->mass = mass;
        return go;
    }
    // The label becomes the front half of each trace line and the other object's name the back
    // half, as in "zone.enter Hand".
    PhysicsProbe* probe(GameObject* go, const std::string& label) {
        auto* p = go->addComponent<PhysicsProbe>();
        p->label = label;
        return p;
    }
};

TEST_F(PhysicsTest, ABodyFallsUnderGravityOneFixedStepAtATime) {
    GameObject* ball = body("Ball", {0, 10, 0});
    auto* rb = ball->getComponent<Rigidbody>();
    tick(50);  // one second of 0.02 s steps
    EXPECT_EQ(systems->physics().stepCount(), 50);
    // Fifty steps of 0.02 s at 9.81 add up to 9.81. The position check depends on the order inside
    // a step: moving before updating the velocity would sum 0 to 49, 1225 instead of 1275, and
    // leave y near 5.19 rather than 5.00.
    EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
    // Velocity first, then position: y drops by g dt^2 (1 + 2 + ... + 50).
    EXPECT_NEAR(ball->transform().position().y, 10.0f - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);
    EXPECT_FLOAT_EQ(ball->transform().position().x, 0.0f);

    rb->useGravity = false;
    // Switching gravity off does not stop a moving body, so the speed gathered so far has to be
    // cleared as well before it can be expected to stay put.
    rb->velocity = {};
    Vec3 before = ball->transform().position();
    tick(10);
    EXPECT_EQ(ball->transform().position(), before);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirNamesSay) {
    // A mass other than 1 tells the modes apart: the impulse of 2 is divided by it and gives 1,
    // while the velocity change of 3 stays 3.
    GameObject* g = body("Crate", {}, 2);
    auto* rb = g->getComponent<Rigidbody>();
    rb->useGravity = false;
    rb->addForce({2, 0, 0}, ForceMode::Impulse);  // mass-scaled, at once
    EXPECT_FLOAT_EQ(rb->velocity.x, 1.0f);
    rb->addForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(rb->velocity.y, 3.0f);
    rb->velocity = {};
    rb->addForce({10, 0, 0});  // a force acts over the next step: 10 / 2 * 0.02
    EXPECT_FLOAT_EQ(rb->velocity.x, 0.0f);
    tick();
    EXPECT_NEAR(rb->velocity.x, 0.1f, 1e-6f);
    // No force is added before this second step. If the first one had been kept, the velocity
    // would grow to 0.2 here.
    tick();
    EXPECT_NEAR(rb->velocity.x, 0.1f, 1e-6f);  // spent
    // Through the method table, as the driver calls it.
    const MethodInfo* m = rb->classInfo().findMethod("addImpulse");
    ASSERT_NE(m, nullptr);
    // The method table takes its arguments as a span of Value, so the single vector is wrapped and
    // passed as a span of length one. An impulse of 4 on mass 2 gives 2 along z.
    Value arg = Vec3{0, 0, 4};
    m->invoke(rb, std::span<const Value>(&arg, 1));
    EXPECT_FLOAT_EQ(rb->velocity.z, 2.0f);
}

TEST_F(PhysicsTest, NothingMovesWhileTheTimeScaleIsZero) {
    GameObject* ball = body("Ball", {0, 10, 0});
    Time::setTimeScale(0);
    tick(20);
    EXPECT_EQ(systems->physics().stepCount(), 0);
    EXPECT_EQ(ball->transform().position(), (Vec3{0, 10, 0}));
    Time::setTimeScale(0.1f);  // a tenth of the speed: one step every ten frames
    // Twenty frames of 0.02 s at a tenth of the speed bring 0.04 s, enough for two steps. Each
    // frame supplies just a tenth of a step, so the remainder has to be carried from frame to
    // frame. The paused frames left no debt, or the count would be higher.
    tick(20);
    EXPECT_EQ(systems->physics().stepCount(), 2);
}

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothSidesOnce) {
    GameObject* zone = world.createObject("Zone");
    zone->addComponent<BoxCollider>()->isTrigger = true;
    zone->getComponent<BoxCollider>()->size = {2, 2, 2};
    probe(zone, "zone");
    GameObject* hand = body("Hand", {-5, 0, 0});
    // A kinematic hand stays where the test puts it, while its Rigidbody still lets it pair with
    // the zone, which has none.
    hand->getComponent<Rigidbody>()->isKinematic = true;
    hand->addComponent<SphereCollider>()->radius = 0.25f;
    probe(hand, "hand");

    tick(3);
    EXPECT_EQ(trace(), Strings{});
    hand->transform().setPosition({0, 0, 0});
    tick();
    EXPECT_EQ(trace(), (Strings{"zone.enter Hand", "hand.enter Zone"}));
    // The trace is not cleared in this test, so a repeated enter would show up as a third line,
    // and the last check has to list the first two lines again.
    tick(5);  // staying inside reports nothing more
    EXPECT_EQ(trace().size(), 2u);
    hand->transform().setPosition({5, 0, 0});
    tick(3);
    EXPECT_EQ(trace(), (Strings{"zone.enter Hand", "hand.enter Zone", "zone.exit Hand", "hand.exit Zone"}));
}

TEST_F(PhysicsTest, SwitchingATriggerOffEndsItsContacts) {
    GameObject* zone = world.createObject("Zone");
    auto* box = zone->addComponent<BoxCollider>();
    box->isTrigger = true;
    probe(zone, "zone");
    GameObject* hand = body("Hand", {0, 0, 0});
    hand->getComponent<Rigidbody>()->useGravity = false;
    hand->addComponent<SphereCollider>();
    probe(hand, "hand");
    tick();
    clearTrace();
    // The hand stays at the centre of the zone, so the exit can come only from the collider being
    // disabled. Enabling it again must report a fresh enter, which shows that the old contact was
    // really dropped.
    box->setEnabled(false);
    tick();
    EXPECT_EQ(trace(), (Strings{"zone.exit Hand", "hand.exit Zone"}));
    clearTrace();
    box->setEnabled(true);
    tick();
    EXPECT_EQ(trace(), (Strings{"zone.enter Hand", "hand.enter Zone"}));
    clearTrace();
    world.destroy(hand);  // a destroyed partner ends the contact unreported
    tick(3);
    EXPECT_EQ(trace(), Strings{});
    EXPECT_EQ(systems->physics().contactCount(), 0u);
}

// Both boxes sit at the origin and overlap fully, and one is a trigger. What keeps them apart is
// that neither object has a Rigidbody.
TEST_F(PhysicsTest, StaticCollidersNeverPairWithEachOther) {
    GameObject* a = world.createObject("A");
    a->addComponent<BoxCollider>()->isTrigger = true;
    probe(a, "a");
    GameObject* b = world.createObject("B");
    b->addComponent<BoxCollider>();
    probe(b, "b");
    tick(3);
    EXPECT_EQ(trace(), Strings{});
}

TEST_F(PhysicsTest, AFallingBoxLandsOnTheGroundWithOneCollision) {
    GameObject* ground = world.createObject("Ground");
    ground->transform().setLocalScale({20, 1, 20});
    ground->addComponent<BoxCollider>();
    probe(ground, "ground");
    GameObject* crate = body("Crate", {0, 3, 0});
    crate->addComponent<BoxCollider>();
    probe(crate, "crate");
    // The crate has 2 units to fall, which takes about 0.64 s or 32 steps. The remaining steps
    // keep it lying on the ground, where a contact reported anew would add trace lines.
    tick(150);
    EXPECT_EQ(trace(), (Strings{"ground.collide Crate", "crate.collide Ground"}));
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);  // resting on the top face at y 0.5
    // One step of gravity adds about 0.196 to the speed, so the tolerance of 0.25 lets a resting
    // body carry a single step's worth.
    EXPECT_NEAR(crate->getComponent<Rigidbody>()->velocity.y, 0.0f, 0.25f);
}

TEST_F(PhysicsTest, TwoBodiesShareTheSeparationByMass) {
    GameObject* light = body("Light", {0, 0, 0}, 1);
    GameObject* heavy = body("Heavy", {0.5f, 0, 0}, 3);
    for (auto* g : {light, heavy}) {
        g->getComponent<Rigidbody>()->useGravity = false;
        g->addComponent<SphereCollider>();
    }
    // One step must remove the whole overlap. Shares follow the inverse masses, 1 and 1/3: the
    // light body takes 0.75 of 0.5, which is 0.375, and the heavy one takes 0.125, moving from 0.5
    // to 0.625.
    tick();
    // 0.5 of overlap: the light one moves three times as far.
    EXPECT_NEAR(light->transform().position().x, -0.375f, 1e-4f);
    EXPECT_NEAR(heavy->transform().position().x, 0.625f, 1e-4f);
}

TEST_F(PhysicsTest, CollisionEventsCarryTheOtherObjectAndVelocity) {
    GameObject* wall = world.createObject("Wall");
    wall->addComponent<BoxCollider>()->size = {1, 10, 10};
    struct Catcher : Component {
        Collision last;
        int count = 0;
        // The event is copied because the reference is not kept beyond the call. The pointers
        // inside the copy stay usable here since the shot lives until the checks are done.
        void onCollisionEnter(const Collision& c) override {
            last = c;
            ++count;
        }
    };
    auto* catcher = wall->addComponent<Catcher>();
    GameObject* shot = body("Shot", {-2, 0, 0});
    shot->getComponent<Rigidbody>()->useGravity = false;
    // At 20 units a second the shot covers 0.4 per step. From -2 the fourth step would bring its
    // centre to -0.4, beyond the wall's face at -0.5, so ten ticks are ample for the hit.
    shot->getComponent<Rigidbody>()->velocity = {20, 0, 0};
    shot->addComponent<SphereCollider>()->radius = 0.2f;
    tick(10);
    EXPECT_EQ(catcher->count, 1);
    EXPECT_EQ(catcher->last.gameObject, shot);
    EXPECT_EQ(catcher->last.collider, shot->getComponent<SphereCollider>());
    // The event must carry the speed from before the impact, not what is left after the wall has
    // stopped the shot. The sign is that of the other object's motion as seen from the receiver.
    EXPECT_NEAR(catcher->last.relativeVelocity.x, 20.0f, 1e-3f);
    EXPECT_LT(shot->transform().position().x, -0.5f);  // stopped at the wall
}

TEST_F(PhysicsTest, ARaycastFindsTheNearestColliderFirst) {
    auto put = [&](const std::string& name, Vec3 at) {
        auto* g = world.createObject(name);
        g->transform().setPosition(at);
        return g->addComponent<BoxCollider>();
    };
    // The boxes are created out of distance order, so a cast that merely returned the first one
    // created would give Far. Aside lies off the ray and must be missing from the full list.
    put("Far", {0, 0, 10});
    put("Near", {0, 0, 4});
    put("Mid", {0, 0, 7});
    put("Aside", {5, 0, 5});
    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject()->name(), "Near");
    EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 3.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

    auto all = Physics::raycastAll({0, 0, 0}, {0, 0, 2});  // direction need not be unit length
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name(), "Near");
    EXPECT_EQ(all[1].gameObject()->name(), "Mid");
    EXPECT_EQ(all[2].gameObject()->name(), "Far");

    // The front faces lie at 3.5, 6.5 and 9.5, half a unit before each centre. A reach of 6.6
    // therefore takes in two boxes, and 3.4 stops just short of the first.
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 6.6f).size(), 2u);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 3.4f).has_value());
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, -1}).has_value());
    // A ray from inside a collider does not hit that collider.
    auto fromInside = Physics::raycast({0, 0, 4}, {0, 0, 1});
    ASSERT_TRUE(fromInside.has_value());
    EXPECT_EQ(fromInside->gameObject()->name(), "Mid");
}

TEST_F(PhysicsTest, RaycastsSkipTriggersWhenAskedAndHiddenCollidersAlways) {
    auto* zone = world.createObject("Zone");
    zone->transform().setPosition({0, 0, 3});
    zone->addComponent<SphereCollider>()->isTrigger = true;
    auto* wall = world.createObject("Wall");
    wall->transform().setPosition({0, 0, 6});
    wall->addComponent<BoxCollider>();
    EXPECT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 1})->gameObject(), zone);
    // Triggers count as hits by default. The last argument turns them off, so the ray passes the
    // zone and reaches the wall behind it.
    EXPECT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, false)->gameObject(), wall);
    // No tick follows, so the deactivated object must drop out of ray casts immediately.
    zone->setActive(false);
    EXPECT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 1})->gameObject(), wall);
}

TEST_F(PhysicsTest, RotatedAndScaledShapesAreHitWhereTheyAre) {
    auto* box = world.createObject("Box");
    box->transform().setPosition({0, 0, 5});
    box->transform().setRotation(Quat::euler(0, 45, 0));
    box->addComponent<BoxCollider>();
    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(0.5f), 1e-4f);  // the corner points at the ray

    auto* pill = world.createObject("Pill");
    pill->transform().setPosition({10, 0, 0});
    pill->transform().setLocalScale({1, 2, 1});
    pill->addComponent<CapsuleCollider>();  // radius 0.5, height 2 -> 4 tall
    auto top = Physics::raycast({10, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 2.0f, 1e-4f);
    EXPECT_NEAR(top->normal.y, 1.0f, 1e-4f);
    // At y 1.2 an unscaled pill, which ends at y 1, would be missed. Scaled to 4 tall with radius
    // 0.5, its straight side runs up to y 1.5, so the ray meets it at the full radius, x 9.5.
    // Round ends stretched along with the height would begin at y 1 and give a larger x.
    auto side = Physics::raycast({0, 1.2f, 0}, {1, 0, 0});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->gameObject(), pill);
    EXPECT_NEAR(side->point.x, 9.5f, 1e-4f);

    // The pill and the query sphere each have radius 0.5, so they touch up to a distance of 1.0
    // between axis and centre: 0.9 is inside and 1.1 is outside.
    auto near = Physics::overlapSphere({10, 0, 0.9f}, 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject(), pill);
    EXPECT_TRUE(Physics::overlapSphere({10, 0, 1.1f}, 0.5f).empty());
}

TEST_F(PhysicsTest, TheDriverCanDeliverTriggerAndCollisionEvents) {
    GameObject* enemy = world.createObject("Enemy");
    probe(enemy, "enemy");
    GameObject* hand = world.createObject("Hand");
    auto* handCollider = hand->addComponent<SphereCollider>();
    // Both calls deliver at once, without a tick. They need no overlap test or Rigidbody, and the
    // receiving enemy does not even have a collider.
    Physics::sendTriggerEnter(*enemy, *handCollider);
    Physics::sendCollisionEnter(*enemy, Physics::collisionFrom(*hand, *enemy));
    EXPECT_EQ(trace(), (Strings{"enemy.enter Hand", "enemy.collide Hand"}));
}

}  // namespace
