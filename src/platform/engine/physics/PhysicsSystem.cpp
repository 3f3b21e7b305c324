#include "platform/engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "platform/engine/core/Registration.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {

struct Entry {
    Collider* collider;
    Shape shape;
    Vec3 lo, hi;
    Rigidbody* body;
};

struct NewContact {
    std::size_t pair;  // index into the step's pairs
    Vec3 point;
    Vec3 velocityA, velocityB;
};

using Key = std::tuple<const Collider*, const Collider*, bool>;

std::vector<GameObject*> receiversOf(Collider& c) {
    std::vector<GameObject*> out{c.gameObject()};
    if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject()) out.push_back(rb->gameObject());
    return out;
}

Collider* alive(const ObjectRef& r) { return static_cast<Collider*>(r.get()); }

void resolve(Entry& A, Entry& B, const Contact& ct) {
    float wA = A.body ? A.body->inverseMass() : 0.0f;
    float wB = B.body ? B.body->inverseMass() : 0.0f;
    float sum = wA + wB;
    if (sum <= 0) return;
    Vec3 n = ct.normal;
    if (wA > 0) A.body->transform().setPosition(A.body->transform().position() - n * (ct.depth * wA / sum));
    if (wB > 0) B.body->transform().setPosition(B.body->transform().position() + n * (ct.depth * wB / sum));
    Vec3 vA = A.body ? A.body->velocity : Vec3{};
    Vec3 vB = B.body ? B.body->velocity : Vec3{};
    float approach = dot(vB - vA, n);
    if (approach < 0) {
        float j = -approach / sum;
        if (wA > 0) A.body->velocity -= n * (j * wA);
        if (wB > 0) B.body->velocity += n * (j * wB);
    }
}

}  // namespace

PhysicsSystem::PhysicsSystem() = default;

void PhysicsSystem::physicsStep(float dt) {
    ++steps_;
    World& world = World::current();
    const Vec3 g = Physics::gravity();
    for (Rigidbody* rb : world.findObjectsOfType<Rigidbody>())
        if (rb->isActiveAndEnabled()) rb->integrate(dt, g);

    // Shapes after the bodies moved; entries stay in creation order, which fixes the order of events.
    std::vector<Entry> entries;
    for (Collider* c : world.findObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled()) continue;
        Entry e{c, c->worldShape(), {}, {}, c->attachedRigidbody()};
        e.shape.bounds(e.lo, e.hi);
        entries.push_back(e);
    }

    // Sweep along x over the bounds, then the exact test.
    std::vector<std::size_t> byX(entries.size());
    for (std::size_t i = 0; i < byX.size(); ++i) byX[i] = i;
    std::sort(byX.begin(), byX.end(), [&](std::size_t a, std::size_t b) { return entries[a].lo.x < entries[b].lo.x; });
    std::vector<std::pair<std::size_t, std::size_t>> candidates;
    for (std::size_t s = 0; s < byX.size(); ++s) {
        const Entry& A = entries[byX[s]];
        for (std::size_t t = s + 1; t < byX.size() && entries[byX[t]].lo.x <= A.hi.x; ++t) {
            const Entry& B = entries[byX[t]];
            if (A.lo.y > B.hi.y || B.lo.y > A.hi.y || A.lo.z > B.hi.z || B.lo.z > A.hi.z) continue;
            candidates.emplace_back(std::min(byX[s], byX[t]), std::max(byX[s], byX[t]));
        }
    }
    std::sort(candidates.begin(), candidates.end());

    std::vector<Pair> current;
    std::vector<NewContact> contacts;  // one per current pair
    for (auto [i, j] : candidates) {
        Entry& A = entries[i];
        Entry& B = entries[j];
        if (!A.body && !B.body) continue;            // static scenery never pairs with itself
        if (A.body && A.body == B.body) continue;    // parts of one body
        bool trigger = A.collider->isTrigger || B.collider->isTrigger;
        if (!trigger) {
            bool dynamicA = A.body && !A.body->isKinematic, dynamicB = B.body && !B.body->isKinematic;
            if (!dynamicA && !dynamicB) continue;
        }
        Contact ct;
        if (!Shape::overlap(A.shape, B.shape, ct)) continue;
        NewContact nc{current.size(), ct.point, A.body ? A.body->velocity : Vec3{}, B.body ? B.body->velocity : Vec3{}};
        if (!trigger) resolve(A, B, ct);
        current.push_back({ObjectRef(A.collider), ObjectRef(B.collider), A.collider, B.collider, trigger});
        contacts.push_back(nc);
    }

    // Pairs of the last step whose colliders still exist; a destroyed collider's pairs end unreported.
    std::vector<Pair> previous;
    for (auto& p : pairs_)
        if (alive(p.a) && alive(p.b)) previous.push_back(p);
    std::set<Key> before, now;
    for (auto& p : previous) before.insert({p.ka, p.kb, p.trigger});
    for (auto& p : current) now.insert({p.ka, p.kb, p.trigger});
    pairs_ = current;

    for (auto& p : previous) {
        if (!p.trigger || now.count({p.ka, p.kb, p.trigger})) continue;
        for (int side = 0; side < 2; ++side) {
            Collider* self = alive(side == 0 ? p.a : p.b);
            Collider* other = alive(side == 0 ? p.b : p.a);
            if (!self || !other) break;
            for (GameObject* go : receiversOf(*self)) {
                if (!alive(side == 0 ? p.b : p.a)) break;
                Physics::sendTriggerExit(*go, *other);
            }
        }
    }
    for (std::size_t k = 0; k < current.size(); ++k) {
        const Pair& p = current[k];
        if (before.count({p.ka, p.kb, p.trigger})) continue;
        for (int side = 0; side < 2; ++side) {
            Collider* self = alive(side == 0 ? p.a : p.b);
            Collider* other = alive(side == 0 ? p.b : p.a);
            if (!self || !other) break;
            for (GameObject* go : receiversOf(*self)) {
                if (!alive(side == 0 ? p.b : p.a)) break;
                if (p.trigger) {
                    Physics::sendTriggerEnter(*go, *other);
                } else {
                    const NewContact& c = contacts[k];
                    Collision col;
                    col.gameObject = other->gameObject();
                    col.collider = other;
                    col.point = c.point;
                    col.relativeVelocity = side == 0 ? c.velocityB - c.velocityA : c.velocityA - c.velocityB;
                    Physics::sendCollisionEnter(*go, col);
                }
            }
        }
    }
}

}  // namespace engine
