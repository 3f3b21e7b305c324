// The contact pass against its rules worked out by hand over every pair of live colliders, on random
// scenes where things move, switch off, change bodies and vanish between steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;
using testing_support::clearTrace;
using testing_support::trace;
using Strings = std::vector<std::string>;

namespace {

// Hears trigger and collision events under its object's name.
class ContactRecorder : public Component {
public:
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(const Collision& c) override { note("collide", *c.collider); }

private:
    void note(const char* what, Collider& other) {
        trace().push_back(gameObject()->name() + "." + what + " " + other.gameObject()->name());
    }
};

struct RefPair {
    ObjectRef a, b;  // a the older
    bool trigger;
};

// The pairs the step must find: every two live colliders in creation order, by the rules of PhysicsSystem.h.
// Nothing in these scenes gets pushed, so shapes stay as they are through the pass.
std::vector<RefPair> referencePairs() {
    std::vector<Collider*> live;
    for (Collider* c : World::current()->findObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) live.push_back(c);
    std::vector<RefPair> out;
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            Collider* A = live[i];
            Collider* B = live[j];
            Rigidbody* ba = A->attachedRigidbody();
            Rigidbody* bb = B->attachedRigidbody();
            if (!ba && !bb) continue;
            if (ba && ba == bb) continue;
            bool trigger = A->isTrigger || B->isTrigger;
            if (!trigger && !(ba && !ba->isKinematic) && !(bb && !bb->isKinematic)) continue;
            Shape sa = A->worldShape(), sb = B->worldShape();
            Vec3 la, ha, lb, hb;
            sa.bounds(la, ha);
            sb.bounds(lb, hb);
            if (la.x > hb.x || lb.x > ha.x || la.y > hb.y || lb.y > ha.y || la.z > hb.z || lb.z > ha.z) continue;
            Contact ct;
            if (Shape::overlap(sa, sb, ct)) out.push_back({ObjectRef(A), ObjectRef(B), trigger});
        }
    return out;
}

bool samePair(const RefPair& p, const RefPair& q) { return p.a.get() == q.a.get() && p.b.get() == q.b.get() && p.trigger == q.trigger; }

// The events the step must deliver, given the pairs of the last step and of this one.
Strings referenceEvents(const std::vector<RefPair>& before, const std::vector<RefPair>& now) {
    Strings out;
    auto deliver = [&](const RefPair& p, const char* what) {
        for (int side = 0; side < 2; ++side) {
            auto* self = static_cast<Collider*>((side == 0 ? p.a : p.b).get());
            auto* other = static_cast<Collider*>((side == 0 ? p.b : p.a).get());
            std::vector<GameObject*> receivers{self->gameObject()};
            if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
                receivers.push_back(rb->gameObject());
            for (GameObject* g : receivers)
                if (auto* r = g->getComponent<ContactRecorder>(); r && r->isActiveAndEnabled())
                    out.push_back(g->name() + "." + what + " " + other->gameObject()->name());
        }
    };
    for (const RefPair& p : before) {
        if (!p.a.get() || !p.b.get() || !p.trigger) continue;
        if (std::none_of(now.begin(), now.end(), [&](const RefPair& q) { return samePair(p, q); })) deliver(p, "exit");
    }
    for (const RefPair& p : now) {
        bool old = std::any_of(before.begin(), before.end(), [&](const RefPair& q) {
            return q.a.get() && q.b.get() && samePair(p, q);
        });
        if (!old) deliver(p, p.trigger ? "enter" : "collide");
    }
    return out;
}

class PhysicsContactsTest : public uitest::UiWorld {};

TEST_F(PhysicsContactsTest, RandomScenesDeliverExactlyTheEventsTheRulesGive) {
    std::mt19937 rng(424242);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto spot = [&] { return Vec3{uniform(-6, 6), uniform(-1.5f, 1.5f), uniform(-6, 6)}; };

    std::vector<ObjectRef> movers;   // objects moved by code each step
    std::vector<ObjectRef> shapes;   // objects with a collider of their own
    std::vector<ObjectRef> bodies;   // kinematic bodies that may be switched off
    int made = 0;
    // Colliders under a dynamic body are all triggers: nothing is pushed, so the rules can be checked on
    // shapes that stay put through the pass.
    auto addCollider = [&](GameObject* g, bool forceTrigger) {
        Collider* c;
        switch (below(3)) {
            case 0: c = g->addComponent<BoxCollider>(); static_cast<BoxCollider*>(c)->size = {uniform(0.3f, 2.5f), uniform(0.3f, 2.5f), uniform(0.3f, 2.5f)}; break;
            case 1: c = g->addComponent<SphereCollider>(); static_cast<SphereCollider*>(c)->radius = uniform(0.2f, 1.2f); break;
            default: c = g->addComponent<CapsuleCollider>(); static_cast<CapsuleCollider*>(c)->direction = below(3);
        }
        c->isTrigger = forceTrigger || below(2) == 0;
        shapes.emplace_back(g);
    };
    auto addThing = [&] {
        auto* g = world.createObject("T" + std::to_string(made++));
        g->transform().setPosition(spot());
        g->transform().setRotation(Quat::euler(uniform(-90, 90), uniform(-90, 90), uniform(-90, 90)));
        g->addComponent<ContactRecorder>();
        switch (below(5)) {
            case 0:  // static scenery
                addCollider(g, false);
                break;
            case 1: {  // a kinematic body with one collider
                g->addComponent<Rigidbody>()->isKinematic = true;
                addCollider(g, false);
                movers.emplace_back(g);
                bodies.emplace_back(g);
                break;
            }
            case 2: {  // a kinematic body carrying two child colliders (never paired with each other)
                g->addComponent<Rigidbody>()->isKinematic = true;
                for (int k = 0; k < 2; ++k) {
                    auto* part = world.createObject("T" + std::to_string(made++));
                    part->setParent(g, false);
                    part->transform().setLocalPosition({uniform(-1, 1), 0, uniform(-1, 1)});
                    part->addComponent<ContactRecorder>();
                    addCollider(part, false);
                }
                movers.emplace_back(g);
                bodies.emplace_back(g);
                break;
            }
            case 3: {  // a dynamic body at rest with a trigger
                auto* rb = g->addComponent<Rigidbody>();
                rb->useGravity = false;
                addCollider(g, true);
                movers.emplace_back(g);
                break;
            }
            default:  // a static collider that code moves
                addCollider(g, false);
                movers.emplace_back(g);
        }
    };
    auto pick = [&](std::vector<ObjectRef>& from) -> GameObject* {
        if (from.empty()) return nullptr;
        return static_cast<GameObject*>(from[static_cast<std::size_t>(below(static_cast<int>(from.size())))].get());
    };

    for (int i = 0; i < 50; ++i) addThing();
    std::vector<RefPair> before;
    int events = 0;
    for (int step = 0; step < 150; ++step) {
        for (int k = 0; k < 12; ++k)
            if (GameObject* g = pick(movers)) g->transform().setPosition(spot());
        switch (step % 6) {
            case 0:
                if (GameObject* g = pick(shapes)) g->getComponent<Collider>()->setEnabled(!g->getComponent<Collider>()->enabled());
                break;
            case 1:
                if (GameObject* g = pick(shapes)) g->setActive(!g->activeSelf());
                break;
            case 2:
                if (GameObject* g = pick(bodies)) g->getComponent<Rigidbody>()->setEnabled(!g->getComponent<Rigidbody>()->enabled());
                break;
            case 3:
                if (GameObject* g = pick(shapes))
                    if (!g->getComponent<Collider>()->attachedRigidbody() || g->getComponent<Collider>()->attachedRigidbody()->isKinematic)
                        g->getComponent<Collider>()->isTrigger = !g->getComponent<Collider>()->isTrigger;
                break;
            case 4:
                if (GameObject* g = pick(movers)) world.destroy(g);
                addThing();
                break;
            default: {
                // A static collider hung under a kinematic body, or taken off it.
                GameObject* g = pick(shapes);
                GameObject* carrier = pick(bodies);
                if (g && !g->getComponent<Rigidbody>() && (!g->parent() || g->parent()->getComponent<Rigidbody>()))
                    g->setParent(below(2) && carrier && carrier != g ? carrier : nullptr);
            }
        }
        std::vector<RefPair> now = referencePairs();
        Strings want = referenceEvents(before, now);
        clearTrace();
        tick();  // one physics step
        ASSERT_EQ(trace(), want) << "step " << step;
        ASSERT_EQ(systems->physics().contactCount(), now.size()) << "step " << step;
        events += static_cast<int>(want.size());
        before = std::move(now);
    }
    EXPECT_GT(events, 300);  // the scenes do meet and part
}

// Solid contacts push bodies, so their order matters: the older collider's pair goes first.
TEST_F(PhysicsContactsTest, SolidPairsAreResolvedInCreationOrder) {
    auto* floor = world.createObject("Floor");
    floor->transform().setLocalScale({10, 1, 10});
    floor->addComponent<BoxCollider>();
    floor->addComponent<ContactRecorder>();
    // Two crates sunk 0.1 into the floor and 0.4 into each other; B, on the right, is the older.
    auto* b = world.createObject("B");
    b->transform().setPosition({0.6f, 0.9f, 0});
    b->addComponent<Rigidbody>()->useGravity = false;
    b->addComponent<BoxCollider>();
    b->addComponent<ContactRecorder>();
    auto* a = world.createObject("A");
    a->transform().setPosition({0, 0.9f, 0});
    a->addComponent<Rigidbody>()->useGravity = false;
    a->addComponent<BoxCollider>();
    a->addComponent<ContactRecorder>();
    tick();
    EXPECT_EQ(trace(), (Strings{"Floor.collide B", "B.collide Floor", "Floor.collide A", "A.collide Floor", "B.collide A",
                                "A.collide B"}));
    // The floor pushed B up by 0.1, then A; then B and A went apart along x, half of their overlap each.
    EXPECT_NEAR(b->transform().position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(a->transform().position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(b->transform().position().x, 0.8f, 1e-5f);
    EXPECT_NEAR(a->transform().position().x, -0.2f, 1e-5f);
}

}  // namespace
