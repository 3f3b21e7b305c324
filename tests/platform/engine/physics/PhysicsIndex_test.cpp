// The collider index behind ray casts, overlaps and the contact pass: it must follow every move, switch and
// removal, and answer exactly as a walk over every live collider would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;
using testing_support::clearTrace;
using testing_support::trace;
using Strings = std::vector<std::string>;

namespace {

// ---------------------------------------------------------------- brute force

// Every live collider in creation order, with its shape as of now.
std::vector<Collider*> liveColliders() {
    // findObjectsOfType is taken to return creation order, and the reference answers inherit it.
    // Both the order of equally distant ray hits and the order of overlap results rest on it.
    std::vector<Collider*> out;
    for (Collider* c : World::current()->findObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// One expected ray hit. The pointer is raw, so a result may only be used until a collider is next
// destroyed; compareAt reads it straight away.
struct RefHit {
    Collider* collider;
    float distance;
};

// Works out a ray cast without the index by testing each live collider's current world shape and
// then sorting by distance. The distances come from Shape::raycast and are later compared bit for
// bit, so the query under test has to reach the very same floats.
std::vector<RefHit> referenceRaycastAll(Vec3 o, Vec3 d, float maxDistance, bool triggers) {
    std::vector<RefHit> hits;
    // A direction shorter than about 1e-6 gives no hits, and neither does a negative reach.
    // Writing the test as !(maxDistance >= 0) also turns away NaN, which a plain maxDistance < 0
    // would let through.
    if (d.sqrLength() < 1e-12f || !(maxDistance >= 0)) return hits;
    Ray ray(o, d);
    for (Collider* c : liveColliders()) {
        if (!triggers && c->isTrigger) continue;
        float t;
        Vec3 n;
        if (c->worldShape().raycast(ray, maxDistance, t, n)) hits.push_back({c, t});
    }
    // The sort must be stable: colliders hit at equal distances stay in creation order, and
    // compareAt matches hits index by index, so a plain sort could report false differences.
    std::stable_sort(hits.begin(), hits.end(), [](const RefHit& a, const RefHit& b) { return a.distance < b.distance; });
    return hits;
}

// Results stay in creation order, and compareAt compares whole vectors, so overlapSphere has to
// return the same colliders in that same order.
std::vector<Collider*> referenceOverlap(Vec3 c, float r, bool triggers) {
    std::vector<Collider*> out;
    Shape probe = Shape::sphere(c, r);
    for (Collider* col : liveColliders()) {
        // Shape::overlap needs somewhere to put the contact, but only its yes or no answer is used
        // here.
        Contact ct;
        if ((triggers || !col->isTrigger) && Shape::overlap(probe, col->worldShape(), ct)) out.push_back(col);
    }
    return out;
}

// Compares every query kind at one probe; returns a description of the first difference.
std::string compareAt(Vec3 o, Vec3 d, float maxDistance, bool triggers, float radius) {
    // Both sides run against the same moment of the scene, with nothing moved in between. The
    // checks stop at the first mismatch, and an empty string means that all three queries agree.
    auto want = referenceRaycastAll(o, d, maxDistance, triggers);
    auto got = Physics::raycastAll(o, d, maxDistance, triggers);
    if (got.size() != want.size()) return "raycastAll count " + std::to_string(got.size()) + " vs " + std::to_string(want.size());
    // The counts are known to be equal by now, so indexing want with i stays in range.
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i].collider.get() != want[i].collider || got[i].distance != want[i].distance)
            return "raycastAll hit " + std::to_string(i) + " differs";
    auto one = Physics::raycast(o, d, maxDistance, triggers);
    if (one.has_value() != !want.empty()) return "raycast found " + std::to_string(one.has_value());
    // want.front() can be read here because the line above has already returned if one side found
    // a hit and the other did not.
    if (one && (one->collider.get() != want.front().collider || one->distance != want.front().distance))
        return "raycast nearest differs";
    if (Physics::overlapSphere(o, radius, triggers) != referenceOverlap(o, radius, triggers)) return "overlapSphere differs";
    return {};
}

class PhysicsIndexTest : public uitest::UiWorld {
protected:
    // The collider is centred on the object, so with the default size a box at x = 0 covers x from
    // -0.5 to 0.5. The distances expected in the tests follow from that half width.
    GameObject* box(const std::string& name, Vec3 at, Vec3 size = Vec3::one()) {
        auto* g = world.createObject(name);
        g->transform().setPosition(at);
        g->addComponent<BoxCollider>()->size = size;
        return g;
    }
    // Returns the object of the nearest hit, or null on a miss. The default direction is +z, so
    // most tests place targets at positive z and choose a column by x and y alone.
    static GameObject* hitAt(Vec3 from, Vec3 dir = {0, 0, 1}) {
        auto h = Physics::raycast(from, dir);
        return h ? h->gameObject() : nullptr;
    }
    // Keeps the order in which overlapSphere returns its colliders, and an object with several
    // colliders would appear once for each.
    static std::vector<GameObject*> overlapping(Vec3 c, float r) {
        std::vector<GameObject*> out;
        for (Collider* col : Physics::overlapSphere(c, r)) out.push_back(col->gameObject());
        return out;
    }
};

// ---------------------------------------------------------------- following moves

TEST_F(PhysicsIndexTest, AMovedColliderIsFoundAtItsNewPlaceAndNotTheOld) {
    // Each way of moving sends the unit box at (0, 0, 10) so that it covers (6, 0, 10) and no longer the origin
    // column; no frame runs in between.
    struct Move {
        const char* how;
        std::function<void(GameObject&)> apply;
    };
    // Each entry must leave the box over (6, 0, 10) and clear of the column at x = 0, since the
    // same checks are run on all of them.
    const std::vector<Move> moves = {
        {"setPosition", [](GameObject& g) { g.transform().setPosition({6, 0, 10}); }},
        {"setLocalPosition", [](GameObject& g) { g.transform().setLocalPosition({6, 0, 10}); }},
        {"translate", [](GameObject& g) { g.transform().translate({6, 0, 0}); }},
        {"setPositionAndRotation", [](GameObject& g) { g.transform().setPositionAndRotation({6, 0, 10}, Quat::euler(0, 30, 0)); }},
        // A bar 13 long along x would still cover the origin column; turned a quarter it lies along z.
        {"scale then rotate",
         [](GameObject& g) {
             // At x = 6 with a length of 13 the bar first spans x from -0.5 to 12.5, so it still
             // crosses the origin column. After the quarter turn it spans x from 5.5 to 6.5 and z
             // from 3.5 to 16.5. Missing the rotation would therefore make the ray at the origin
             // hit.
             g.transform().setPosition({6, 0, 10});
             g.transform().setLocalScale({13, 1, 1});
             g.transform().rotate({0, 90, 0});
         }},
        {"setLocalScale",
         [](GameObject& g) {
             g.transform().setPosition({3.5f, 0, 10});
             g.transform().setLocalScale({6, 1, 1});  // covers x 0.5 .. 6.5
         }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.how);
        world.resetToEmptyScene();
        GameObject* g = box("Box", {0, 0, 10});
        // Querying before the move matters: it makes the index answer for the old place first, so
        // an entry left stale by the move would show up in the checks below.
        EXPECT_EQ(hitAt({0, 0, 0}), g);
        EXPECT_EQ(hitAt({6, 0, 0}), nullptr);
        m.apply(*g);
        EXPECT_EQ(hitAt({0, 0, 0}), nullptr);
        EXPECT_EQ(hitAt({6, 0, 0}), g);
        // The probe reaches only to x = 0.2, short of the nearest any of these moves leaves the
        // box, which is x = 0.5 in the setLocalScale case.
        EXPECT_EQ(overlapping({0, 0, 10}, 0.2f), std::vector<GameObject*>{});
        EXPECT_EQ(overlapping({6, 0, 10}, 0.2f), std::vector<GameObject*>{g});
        tick();  // and the same after a physics step
        EXPECT_EQ(hitAt({0, 0, 0}), nullptr);
        EXPECT_EQ(hitAt({6, 0, 0}), g);
    }
}

TEST_F(PhysicsIndexTest, SmallMovesInsideTheSlackStillCountExactly) {
    GameObject* g = box("Box", {0, 0, 10});
    // A ray grazing x = 0.52 misses the box (half width 0.5) ...
    EXPECT_EQ(hitAt({0.52f, 0, 0}), nullptr);
    // ... until it moves by less than the tree's slack.
    g->transform().setPosition({0.04f, 0, 10});
    // The box now spans x from -0.46 to 0.54, so 0.52 is inside by 0.02 and -0.48 outside by 0.02.
    // Both answers hold only if the exact current shape decides, not a roomier stored bound.
    EXPECT_EQ(hitAt({0.52f, 0, 0}), g);
    EXPECT_EQ(hitAt({-0.48f, 0, 0}), nullptr);
    auto h = Physics::raycast({0.52f, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(h);
    // The front face lies at z = 10 - 0.5; a hit on a padded bound would come out shorter.
    EXPECT_FLOAT_EQ(h->distance, 9.5f);
}

TEST_F(PhysicsIndexTest, ACollidersPlaceFollowsItsParentsMovesAndItsNewParent) {
    // Builds the chain Rig, Arm, Elbow, Hand. Elbow sits at the arm's origin without a collider,
    // so a move of the rig has to pass through an object that the index has no shape for. The hand
    // ends up at (0, 3, 10).
    GameObject* rig = world.createObject("Rig");
    GameObject* arm = box("Arm", {0, 0, 10});
    arm->setParent(rig);
    GameObject* elbow = world.createObject("Elbow");  // a plain object between two colliders
    elbow->setParent(arm, false);
    GameObject* hand = world.createObject("Hand");
    hand->setParent(elbow, false);
    hand->transform().setLocalPosition({0, 3, 0});
    hand->addComponent<SphereCollider>()->radius = 0.25f;

    EXPECT_EQ(hitAt({0, 3, 0}), hand);
    rig->transform().setPosition({20, 0, 0});  // the grandparent of the hand's parent moves
    EXPECT_EQ(hitAt({0, 3, 0}), nullptr);
    EXPECT_EQ(hitAt({20, 3, 0}), hand);
    EXPECT_EQ(hitAt({20, 0, 0}), arm);

    // The quarter turn about z carries the hand's offset from (0, 3) to (-3, 0), which puts it at
    // x = 20 - 3 = 17.
    rig->transform().setRotation(Quat::euler(0, 0, 90));  // turns the arm: the hand swings to -x
    EXPECT_EQ(hitAt({20, 3, 0}), nullptr);
    EXPECT_EQ(hitAt({17, 0, 0}), hand);

    // Doubling the scale makes the offset -6, so the hand is at x = 14. The arm now covers x from
    // 19 to 21, so the ray at x = 17 meets nothing.
    rig->transform().setLocalScale({2, 2, 2});  // and reaches twice as far
    EXPECT_EQ(hitAt({17, 0, 0}), nullptr);
    EXPECT_EQ(hitAt({14, 0, 0}), hand);

    // Hung under another parent without keeping its pose: it takes the new parent's place.
    GameObject* post = world.createObject("Post");
    post->transform().setPosition({-30, 0, 10});
    // Passing false keeps the elbow's local pose of zero, so it lands on the post. The rig's turn
    // and scale no longer apply, and the hand is again 3 straight above its carrier, at (-30, 3,
    // 10).
    elbow->setParent(post, false);
    EXPECT_EQ(hitAt({14, 0, 0}), nullptr);
    EXPECT_EQ(hitAt({-30, 3, 0}), hand);
    rig->transform().setPosition({50, 0, 0});  // the old parent no longer carries it
    EXPECT_EQ(hitAt({-30, 3, 0}), hand);
    post->transform().setPosition({-40, 0, 10});
    EXPECT_EQ(hitAt({-40, 3, 0}), hand);
    EXPECT_EQ(hitAt({-30, 3, 0}), nullptr);
}

// ---------------------------------------------------------------- switching off and removal

TEST_F(PhysicsIndexTest, SwitchedOffOrDestroyedCollidersAreNeverHit) {
    struct Case {
        const char* how;
        // An empty `on` marks a change that can't be undone; the loop then skips the part that
        // switches the target back on.
        std::function<void(GameObject& self, GameObject& parent)> off, on;
    };
    const std::vector<Case> cases = {
        {"collider disabled", [](GameObject& g, GameObject&) { g.getComponent<Collider>()->setEnabled(false); },
         [](GameObject& g, GameObject&) { g.getComponent<Collider>()->setEnabled(true); }},
        {"object inactive", [](GameObject& g, GameObject&) { g.setActive(false); },
         [](GameObject& g, GameObject&) { g.setActive(true); }},
        {"parent inactive", [](GameObject&, GameObject& p) { p.setActive(false); },
         [](GameObject&, GameObject& p) { p.setActive(true); }},
        {"collider destroyed",
         [this](GameObject& g, GameObject&) {
             // A frame runs before the checks in the two destroy cases, while the three switching
             // cases are checked at once, with no frame in between.
             world.destroy(g.getComponent<Collider>());
             tick();
         },
         nullptr},
        {"object destroyed",
         [this](GameObject& g, GameObject&) {
             world.destroy(&g);
             tick();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        world.resetToEmptyScene();
        GameObject* parent = world.createObject("Parent");
        GameObject* g = box("Target", {0, 0, 5});
        g->setParent(parent);
        // With a second box in line, a ray has to pass through the missing target and still find
        // what lies beyond. An index that had simply lost everything would fail here.
        GameObject* behind = box("Behind", {0, 0, 9});
        ASSERT_EQ(hitAt({0, 0, 0}), g);
        c.off(*g, *parent);
        EXPECT_EQ(hitAt({0, 0, 0}), behind);
        // Exactly one hit also rules out the target being skipped as the nearest hit yet still
        // listed by raycastAll.
        EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
        EXPECT_EQ(overlapping({0, 0, 5}, 0.3f), std::vector<GameObject*>{});
        tick();
        EXPECT_EQ(hitAt({0, 0, 0}), behind);
        if (!c.on) continue;
        // Moved while off: back on, it is found where it is now.
        g->transform().setPosition({0, 0, 7});
        c.on(*g, *parent);
        EXPECT_EQ(hitAt({0, 0, 0}), g);
        auto h = Physics::raycast({0, 0, 0}, {0, 0, 1});
        ASSERT_TRUE(h);
        // The front face is at 7 - 0.5 = 6.5, still ahead of the box behind, whose face is at 8.5.
        // The old place would have given 4.5.
        EXPECT_FLOAT_EQ(h->distance, 6.5f);
    }
}

TEST_F(PhysicsIndexTest, ShapeValuesSetRightAfterAddingCountAtOnce) {
    auto* g = world.createObject("Wall");
    g->transform().setPosition({0, 0, 5});
    auto* b = g->addComponent<BoxCollider>();
    // No query or frame comes between adding the collider and setting its values. With this size
    // and centre the wall covers x from -1 to 9 and y from -5 to 5, so (8, 4) is inside and x = -2
    // is outside.
    b->size = {10, 10, 1};
    b->center = {4, 0, 0};
    EXPECT_EQ(hitAt({8, 4, 0}), g);
    EXPECT_EQ(hitAt({-2, 0, 0}), nullptr);
}

TEST_F(PhysicsIndexTest, ShapeValuesEditedLaterAreTakenUpByTheNextStep) {
    auto* g = world.createObject("Ball");
    g->transform().setPosition({0, 0, 5});
    auto* s = g->addComponent<SphereCollider>();
    // This query and the tick after it let the index take in the ball at its first size, so the
    // later edits are changes to a known shape rather than first values.
    EXPECT_EQ(hitAt({1.5f, 0, 0}), nullptr);
    tick();
    s->radius = 2;
    tick();
    EXPECT_EQ(hitAt({1.5f, 0, 0}), g);
    // The ball of radius 2 now spans y from 8 to 12, so its old place has to be empty as well as
    // its new one filled.
    s->center = {0, 10, 0};
    tick();
    EXPECT_EQ(hitAt({1.5f, 0, 0}), nullptr);
    EXPECT_EQ(hitAt({0, 10, 0}), g);

    // The contact pass sees the edit in the same step.
    auto* zone = world.createObject("Zone");
    zone->transform().setPosition({30, 0, 0});
    auto* zb = zone->addComponent<BoxCollider>();
    zb->isTrigger = true;
    probes::PhysicsProbe* p = zone->addComponent<probes::PhysicsProbe>();
    p->label = "zone";
    auto* mover = world.createObject("Mover");
    mover->transform().setPosition({33, 0, 0});
    // The mover needs a body, because two static colliders never pair. Only the zone carries a
    // probe, so one event is expected, not two.
    mover->addComponent<Rigidbody>()->isKinematic = true;
    mover->addComponent<SphereCollider>()->radius = 0.5f;
    tick();
    EXPECT_EQ(trace(), Strings{});
    // The zone grows from x 29.5 .. 30.5 to 27 .. 33 and so reaches the mover, whose edge is at
    // 32.5. Nothing moves, so only the edited size can cause the event.
    zb->size = {6, 1, 1};
    tick();
    EXPECT_EQ(trace(), Strings{"zone.enter Mover"});
}

// ---------------------------------------------------------------- bodies coming and going

TEST_F(PhysicsIndexTest, ABodyAddedOrRemovedLaterChangesWhatPairs) {
    auto* zone = world.createObject("Zone");
    zone->addComponent<BoxCollider>()->isTrigger = true;
    zone->addComponent<probes::PhysicsProbe>()->label = "zone";
    // The crate spans x from 0 to 1 and the zone from -0.5 to 0.5. They overlap throughout the
    // test, so each event below comes from a change of body or parent and not from movement.
    auto* crate = box("Crate", {0.5f, 0, 0});
    crate->addComponent<probes::PhysicsProbe>()->label = "crate";
    tick(2);
    EXPECT_EQ(trace(), Strings{});  // two static colliders
    auto* rb = crate->addComponent<Rigidbody>();
    rb->isKinematic = true;
    tick();
    EXPECT_EQ(trace(), (Strings{"zone.enter Crate", "crate.enter Zone"}));
    clearTrace();
    // Without an enabled body both sides count as static, so the pair ends and both hear an exit
    // though they still overlap.
    rb->setEnabled(false);
    tick();
    EXPECT_EQ(trace(), (Strings{"zone.exit Crate", "crate.exit Zone"}));
    clearTrace();
    world.destroy(rb);  // a switched-off body of its own would keep the crate static under any parent
    tick();

    // A body on the parent carries a child's collider; the child moved out from under it is static again.
    auto* cart = world.createObject("Cart");
    cart->addComponent<Rigidbody>()->isKinematic = true;
    cart->addComponent<probes::PhysicsProbe>()->label = "cart";
    crate->setParent(cart);
    tick();
    // The crate's events go to its own object and also to the object that holds its body, which is
    // why the cart hears the zone too. Zone comes first as the older collider.
    EXPECT_EQ(trace(), (Strings{"zone.enter Crate", "crate.enter Zone", "cart.enter Zone"}));
    clearTrace();
    crate->setParent(nullptr);
    // The crate has left the cart by the time the exit is delivered, so the cart gets none for the
    // enter it heard.
    tick();
    EXPECT_EQ(trace(), (Strings{"zone.exit Crate", "crate.exit Zone"}));
    clearTrace();
    crate->setParent(cart);
    tick();
    EXPECT_EQ(trace().size(), 3u);
    clearTrace();
    world.destroy(cart->getComponent<Rigidbody>());
    tick(2);
    // The cart no longer carries the crate, so it hears nothing.
    EXPECT_EQ(trace(), (Strings{"zone.exit Crate", "crate.exit Zone"}));
}

// ---------------------------------------------------------------- random scenes against brute force

struct SceneBuilder {
    // The test fills this struct by position, so world, rng and objects have to stay in this
    // order.
    World& world;
    std::mt19937 rng;
    std::vector<ObjectRef> objects;  // empty once destroyed

    // The seed fixes the generator's raw numbers, but the standard leaves the distributions'
    // algorithms to the library, so another toolchain may build different scenes. The checks must
    // hold for whatever scene comes out.
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Height is kept to 0.3 of the span: point(30) gives x and z within 30 but y within 9. The
    // flatter scene puts more colliders in the way of the rays.
    Vec3 point(float span) { return {uniform(-span, span), uniform(-span * 0.3f, span * 0.3f), uniform(-span, span)}; }
    GameObject* any() {
        if (objects.empty()) return nullptr;
        // Destroyed objects stay in the list as empty references, so a draw may fail and is
        // repeated up to 20 times. Null can come back even while some objects live, and callers
        // have to check for it.
        for (int tries = 0; tries < 20; ++tries)
            if (auto* g = static_cast<GameObject*>(objects[static_cast<std::size_t>(below(static_cast<int>(objects.size())))].get()))
                return g;
        return nullptr;
    }

    GameObject* add(const std::string& name) {
        auto* g = world.createObject(name);
        g->transform().setPosition(point(30));
        g->transform().setRotation(Quat::euler(uniform(-180, 180), uniform(-180, 180), uniform(-180, 180)));
        if (below(3) == 0) g->transform().setLocalScale({uniform(0.3f, 3), uniform(0.3f, 3), uniform(0.3f, 3)});
        // The new object isn't in the list yet, so it can't be drawn as its own parent. For the
        // very first object the list is empty and it stays at the top level.
        if (below(4) == 0)
            if (GameObject* p = any()) g->setParent(p);
        Collider* c = nullptr;
        switch (below(3)) {
            case 0: {
                auto* b = g->addComponent<BoxCollider>();
                b->size = {uniform(0.2f, 5), uniform(0.2f, 5), uniform(0.2f, 5)};
                c = b;
                break;
            }
            case 1: {
                auto* s = g->addComponent<SphereCollider>();
                s->radius = uniform(0.1f, 2.5f);
                c = s;
                break;
            }
            default: {
                auto* k = g->addComponent<CapsuleCollider>();
                k->radius = uniform(0.1f, 1.5f);
                k->height = uniform(0.5f, 6);
                k->direction = below(3);
                c = k;
            }
        }
        c->center = Vec3{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
        c->isTrigger = below(5) == 0;
        objects.emplace_back(g);
        return g;
    }

    // One change that takes effect at once.
    void move() {
        GameObject* g = any();
        if (!g) return;
        switch (below(8)) {
            case 0: g->transform().setPosition(point(30)); break;  // far
            case 1: g->transform().translate({uniform(-0.05f, 0.05f), 0, uniform(-0.05f, 0.05f)}); break;  // within the slack
            case 2: g->transform().rotate({uniform(-90, 90), uniform(-90, 90), 0}); break;
            case 3: g->transform().setLocalScale({uniform(0.3f, 3), uniform(0.3f, 3), uniform(0.3f, 3)}); break;
            case 4: g->setActive(!g->activeSelf()); break;
            case 5:
                // The object may have lost its collider in an earlier round, since the test
                // destroys some colliders and leaves their objects in place.
                if (Collider* c = g->getComponent<Collider>()) c->setEnabled(!c->enabled());
                break;
            case 6:
                // One time in three the object goes to the top level, and the second argument is
                // true half the time, so both ways of treating the pose on a change of parent are
                // covered.
                if (GameObject* p = any()) g->setParent(below(3) == 0 ? nullptr : p, below(2) == 0);
                break;
            default:
                if (Collider* c = g->getComponent<Collider>()) c->isTrigger = !c->isTrigger;
        }
    }

    // A change of shape values: taken up by the next physics step.
    void edit() {
        // Call this only with a step to follow before the next query. The reference reads shape
        // values live, so a query in between could differ from it without the index being at
        // fault.
        GameObject* g = any();
        if (!g) return;
        if (auto* b = g->getComponent<BoxCollider>()) b->size = {uniform(0.2f, 5), uniform(0.2f, 5), uniform(0.2f, 5)};
        if (auto* s = g->getComponent<SphereCollider>()) s->radius = uniform(0.1f, 2.5f);
        if (auto* k = g->getComponent<CapsuleCollider>()) k->direction = below(3);
        if (auto* c = g->getComponent<Collider>()) c->center = Vec3{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
    }
};

TEST_F(PhysicsIndexTest, RandomScenesAnswerExactlyAsAWalkOverEveryCollider) {
    SceneBuilder scene{world, std::mt19937(8675309), {}};
    for (int i = 0; i < 300; ++i) scene.add("C" + std::to_string(i));
    tick();
    int compared = 0, hits = 0;
    for (int round = 0; round < 30; ++round) {
        for (int q = 0; q < 40; ++q) {
            // Colliders are placed within 30 but probes start within 45, so some rays begin
            // outside the crowd and some within it.
            Vec3 o = scene.point(45);
            // One probe in ten runs exactly along z. Two zero components in the direction are an
            // edge case for slab tests, which divide by each of them.
            Vec3 d = q % 10 == 0 ? Vec3{0, 0, 1} : scene.point(1);
            float maxDistance = q % 3 == 0 ? Physics::kInfinity : scene.uniform(0, 80);
            std::string diff = compareAt(o, d, maxDistance, q % 4 != 0, scene.uniform(0.1f, 6));
            ASSERT_EQ(diff, "") << "round " << round << " probe " << q;
            ++compared;
            hits += Physics::raycast(o, d, maxDistance).has_value();
        }
        // Moves between the queries of one frame; every other round a frame runs, after edits, removals and
        // additions.
        for (int k = 0; k < 25; ++k) scene.move();
        // Frames run only at the end of odd rounds. Queries in odd rounds thus follow 25 moves
        // with no frame since, while those in even rounds follow a frame.
        if (round % 2 == 1) {
            for (int k = 0; k < 10; ++k) scene.edit();
            // Even k removes only the collider and odd k the whole object. The cast gives both
            // branches the common type Object*, without which the conditional would not compile.
            for (int k = 0; k < 5; ++k)
                if (GameObject* g = scene.any()) world.destroy(k % 2 ? static_cast<Object*>(g) : g->getComponent<Collider>());
            for (int k = 0; k < 8; ++k) scene.add("N" + std::to_string(round) + "_" + std::to_string(k));
            tick();
        }
    }
    EXPECT_EQ(compared, 30 * 40);
    EXPECT_GT(hits, 200);  // the probes do meet colliders
    PhysicsWorld* pw = PhysicsWorld::find(world);
    ASSERT_NE(pw, nullptr);
    EXPECT_TRUE(pw->tree().valid());
    // One leaf is expected for each live collider, so leaves left by removed or switched-off ones
    // would show. The last round is 29, an odd one, so a frame has run since the last change; an
    // odd number of rounds would end on unstepped moves.
    EXPECT_EQ(static_cast<std::size_t>(pw->tree().leafCount()), liveColliders().size());
}

}  // namespace
