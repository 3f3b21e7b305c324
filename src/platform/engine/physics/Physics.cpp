/*
 * Answers ray and sphere queries by passing them to the current world's collider index, and holds
 * the gravity that the physics step reads. A query rejects unusable input, brings the index up to
 * date through colliderIndex, then turns the index's entry ids into hits that name colliders. With
 * no index the result is simply empty. The send functions pass contact events to a receiver's
 * components, and PhysicsSystem delivers through them too.
 */
#include "platform/engine/physics/Physics.h"


#include "platform/engine/core/Registration.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {
constexpr Vec3 kDefaultGravity{0, -9.81f, 0};
// One value for the whole process, not one per world, so it outlives a change of world until reset
// is called.
Vec3 g_gravity = kDefaultGravity;

// The current world's collider index, up to date; null when it has no live collider (or no world is alive).
PhysicsWorld* colliderIndex() {
    const World* w = World::current();
    PhysicsWorld* pw = w ? PhysicsWorld::find(*w) : nullptr;
    // Moves only mark a collider as dirty, so without this a query made right after a move would
    // test the old shape.
    if (pw) pw->syncShapes();
    return pw;
}

RaycastHit hitFrom(const PhysicsWorld& pw, const Ray& ray, const PhysicsWorld::RayHit& h) {
    RaycastHit hit;
    hit.collider = pw.entry(h.entry).collider;
    hit.distance = h.distance;
    hit.normal = h.normal;
    hit.point = ray.point(h.distance);
    return hit;
}
}  // namespace

Vec3 Physics::gravity() { return g_gravity; }
// The physics step reads gravity once, before moving the bodies, so a change made in a contact
// handler first acts in the next step.
void Physics::setGravity(Vec3 g) { g_gravity = g; }
void Physics::reset() { g_gravity = kDefaultGravity; }

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    raycastAll(origin, direction, hits, maxDistance, hitTriggers);
    return hits;
}

void Physics::raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                         bool hitTriggers) {
    // Cleared before the early returns, so a rejected ray or a missing index leaves no hits from
    // an earlier call.
    hits.clear();
    // The limit is on the squared length: a direction shorter than 1e-6 has no usable heading. The
    // negated comparison also turns away a NaN distance, which `maxDistance < 0` would let
    // through.
    if (direction.sqrLength() < 1e-12f || !(maxDistance >= 0)) return;
    PhysicsWorld* pw = colliderIndex();
    if (!pw) return;
    Ray ray(origin, direction);
    thread_local std::vector<PhysicsWorld::RayHit> found;  // kept: only `hits` may grow
    found.clear();
    pw->raycastAll(ray, maxDistance, hitTriggers, found);
    for (const auto& h : found) hits.push_back(hitFrom(*pw, ray, h));
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
    if (direction.sqrLength() < 1e-12f || !(maxDistance >= 0)) return std::nullopt;
    PhysicsWorld* pw = colliderIndex();
    if (!pw) return std::nullopt;
    Ray ray(origin, direction);
    PhysicsWorld::RayHit h;
    if (!pw->raycast(ray, maxDistance, hitTriggers, h)) return std::nullopt;
    return hitFrom(*pw, ray, h);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers) {
    auto h = raycast(origin, direction, maxDistance, hitTriggers);
    if (!h) return false;
    // Reached only on a hit; after a miss the caller's `hit` keeps its old contents.
    hit = std::move(*h);
    return true;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, bool hitTriggers) {
    std::vector<Collider*> out;
    if (PhysicsWorld* pw = colliderIndex()) pw->overlap(Shape::sphere(center, radius), hitTriggers, out);
    return out;
}

void Physics::sendTriggerEnter(GameObject& receiver, Collider& other) {
    receiver.sendToComponents("onTriggerEnter", [&](Component& c) { c.onTriggerEnter(other); });
}

void Physics::sendTriggerExit(GameObject& receiver, Collider& other) {
    receiver.sendToComponents("onTriggerExit", [&](Component& c) { c.onTriggerExit(other); });
}

void Physics::sendCollisionEnter(GameObject& receiver, const Collision& collision) {
    receiver.sendToComponents("onCollisionEnter", [&](Component& c) { c.onCollisionEnter(collision); });
}

Collision Physics::collisionFrom(GameObject& other, GameObject& receiver) {
    Collision col;
    col.gameObject = &other;
    col.collider = other.getComponent<Collider>();
    // No shapes are tested here, so the point is the other object's position, not a touching point
    // as in the physics step.
    col.point = other.transform().position();
    Vec3 vo, vr;
    if (auto* rb = other.getComponentInParent<Rigidbody>()) vo = rb->velocity;
    if (auto* rb = receiver.getComponentInParent<Rigidbody>()) vr = rb->velocity;
    // Velocity as seen from the receiver: other at (3, 0, 0) and receiver at (-1, 0, 0) give (4,
    // 0, 0).
    col.relativeVelocity = vo - vr;
    return col;
}

TF_STATICS("Physics", [](StaticClassBuilder& c) {
    c.fields([](FieldVisitor& v) { v.field("gravity", g_gravity); });
});

}  // namespace engine
