#include "platform/engine/physics/PhysicsSystem.h"

#include <memory>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {

using Entry = PhysicsWorld::Entry;

// The objects that hear of a collider's contacts: its own, and its body's where that differs.
struct Receivers {
    GameObject* objects[2] = {nullptr, nullptr};
    int count = 0;
    explicit Receivers(Collider& c) {
        objects[count++] = c.gameObject();
        // A body on the collider's own object is not added again, or that object would hear each
        // event twice.
        if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject()) objects[count++] = rb->gameObject();
    }
};

// The cast relies on pairs being built from colliders alone.
Collider* alive(const ObjectRef& r) { return static_cast<Collider*>(r.get()); }

// Tells the objects on each side of a pair (each collider's receivers) of the other collider, while both live:
// a handler may destroy either. send(receiver, otherCollider, side), side 0 for a's receivers.
template <class Send>
void toBothSides(const ObjectRef& a, const ObjectRef& b, Send&& send) {
    for (int side = 0; side < 2; ++side) {
        Collider* self = alive(side == 0 ? a : b);
        Collider* other = alive(side == 0 ? b : a);
        if (!self || !other) break;
        Receivers to(*self);
        for (int r = 0; r < to.count; ++r) {
            if (!alive(side == 0 ? b : a)) break;
            send(*to.objects[r], *other, side);
        }
    }
}

// Separates two solid shapes and stops them approaching, each side taking a share by inverse mass.
// The normal points from A to B. With inverse masses 1 and 3 and depth 0.4, A moves back 0.1 and B
// forward 0.3.
void resolve(Entry& A, Entry& B, const Contact& ct) {
    float wA = A.body ? A.body->inverseMass() : 0.0f;
    float wB = B.body ? B.body->inverseMass() : 0.0f;
    float sum = wA + wB;
    // Neither side can be moved, and dividing by the sum would fail.
    if (sum <= 0) return;
    Vec3 n = ct.normal;
    if (wA > 0) A.body->transform().setPosition(A.body->transform().position() - n * (ct.depth * wA / sum));
    if (wB > 0) B.body->transform().setPosition(B.body->transform().position() + n * (ct.depth * wB / sum));
    Vec3 vA = A.body ? A.body->velocity : Vec3{};
    Vec3 vB = B.body ? B.body->velocity : Vec3{};
    float approach = dot(vB - vA, n);
    // Bodies already parting keep their velocities. For an approach of -8 and inverse masses 1 and
    // 3, j is 2: A changes by 2 and B by 6 along the normal, which leaves an approach of 0,
    // without bounce.
    if (approach < 0) {
        float j = -approach / sum;
        if (wA > 0) A.body->velocity -= n * (j * wA);
        if (wB > 0) B.body->velocity += n * (j * wB);
    }
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {}

void PhysicsSystem::physicsStep(float dt) {
    ++steps_;
    current_.clear();
    contacts_.clear();
    // Held: event handlers may take the last collider out and with it the world's physics state.
    if (std::shared_ptr<PhysicsWorld> pw = PhysicsWorld::hold(world_)) {
        const Vec3 g = Physics::gravity();
        for (Rigidbody* rb : pw->bodies()) rb->integrate(dt, g);
        // Shapes after the bodies moved.
        pw->prepareStep();
        contactPass(*pw);
        deliver();
    } else {
        deliver();
    }
}

void PhysicsSystem::contactPass(PhysicsWorld& pw) {
    pw.forEachCandidate([&](Entry& A, Entry& B) {
        if (A.body && A.body == B.body) return;  // parts of one body
        bool trigger = A.collider->isTrigger || B.collider->isTrigger;
        if (!trigger) {
            bool dynamicA = A.body && !A.body->isKinematic, dynamicB = B.body && !B.body->isKinematic;
            // Solid contacts need a body that can respond; triggers skip this test and also report
            // between static or kinematic colliders.
            if (!dynamicA && !dynamicB) return;
        }
        Contact ct;
        if (!Shape::overlap(A.shape, B.shape, ct)) return;
        // Velocities are saved before resolve() changes them, so handlers see the speed of impact.
        // Each push here is matched by one to current_, which lets the same index serve both
        // lists.
        contacts_.push_back({ct.point, A.body ? A.body->velocity : Vec3{}, B.body ? B.body->velocity : Vec3{}});
        if (!trigger) resolve(A, B, ct);
        current_.push_back({ObjectRef(A.collider), ObjectRef(B.collider), A.serial, B.serial, trigger});
    });
}

void PhysicsSystem::deliver() {
    // This step's pairs become the contacts; the last step's wait aside for comparison.
    pairs_.swap(current_);
    const std::vector<Pair>& previous = current_;
    // Both lists run in creation order of (older, younger): one merge tells which pairs went on. A pair of
    // the last step with a destroyed collider cannot match (serials are never reused) and ends unreported.
    wentOn_.assign(previous.size(), 0);
    isNew_.assign(pairs_.size(), 1);
    for (std::size_t i = 0, j = 0; i < previous.size() && j < pairs_.size();) {
        const Pair& p = previous[i];
        const Pair& c = pairs_[j];
        if (p.serialA == c.serialA && p.serialB == c.serialB) {
            if (p.trigger == c.trigger) wentOn_[i] = 1, isNew_[j] = 0;
            ++i;
            ++j;
        } else if (p.serialA < c.serialA || (p.serialA == c.serialA && p.serialB < c.serialB)) {
            ++i;
        } else {
            ++j;
        }
    }

    for (std::size_t k = 0; k < previous.size(); ++k) {
        const Pair& p = previous[k];
        if (!p.trigger || wentOn_[k]) continue;
        toBothSides(p.a, p.b, [](GameObject& to, Collider& other, int) { Physics::sendTriggerExit(to, other); });
    }
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
        const Pair& p = pairs_[k];
        if (!isNew_[k]) continue;
        toBothSides(p.a, p.b, [&](GameObject& to, Collider& other, int side) {
            if (p.trigger) {
                Physics::sendTriggerEnter(to, other);
            } else {
                const NewContact& c = contacts_[k];
                Collision col;
                col.gameObject = other.gameObject();
                col.collider = &other;
                col.point = c.point;
                col.relativeVelocity = side == 0 ? c.velocityB - c.velocityA : c.velocityA - c.velocityB;
                Physics::sendCollisionEnter(to, col);
            }
        });
    }
    current_.clear();
}

}  // namespace engine
