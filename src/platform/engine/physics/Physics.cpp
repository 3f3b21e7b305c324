#include "platform/engine/physics/Physics.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {
constexpr Vec3 kDefaultGravity{0, -9.81f, 0};
Vec3 g_gravity = kDefaultGravity;

std::vector<Collider*> liveColliders(bool hitTriggers) {
    std::vector<Collider*> out;
    for (Collider* c : World::current().findObjectsOfType<Collider>())
        if (c->isActiveAndEnabled() && (hitTriggers || !c->isTrigger)) out.push_back(c);
    return out;
}
}  // namespace

Vec3 Physics::gravity() { return g_gravity; }
void Physics::setGravity(Vec3 g) { g_gravity = g; }
void Physics::reset() { g_gravity = kDefaultGravity; }

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    if (direction.sqrLength() < 1e-12f || !(maxDistance >= 0)) return hits;
    Ray ray(origin, direction);
    for (Collider* c : liveColliders(hitTriggers)) {
        RaycastHit h;
        if (c->raycast(ray, maxDistance, h)) hits.push_back(std::move(h));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
    if (direction.sqrLength() < 1e-12f || !(maxDistance >= 0)) return std::nullopt;
    Ray ray(origin, direction);
    std::optional<RaycastHit> best;
    for (Collider* c : liveColliders(hitTriggers)) {
        RaycastHit h;
        if (c->raycast(ray, maxDistance, h) && (!best || h.distance < best->distance)) best = std::move(h);
    }
    return best;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers) {
    auto h = raycast(origin, direction, maxDistance, hitTriggers);
    if (!h) return false;
    hit = std::move(*h);
    return true;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, bool hitTriggers) {
    std::vector<Collider*> out;
    Shape probe = Shape::sphere(center, radius);
    for (Collider* c : liveColliders(hitTriggers)) {
        Contact contact;
        if (Shape::overlap(probe, c->worldShape(), contact)) out.push_back(c);
    }
    return out;
}

void Physics::sendTriggerEnter(GameObject& receiver, Collider& other) {
    World::current().sendToObject(receiver, "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(other); });
}

void Physics::sendTriggerExit(GameObject& receiver, Collider& other) {
    World::current().sendToObject(receiver, "onTriggerExit", [&](Component& c) { c.onTriggerExit(other); });
}

void Physics::sendCollisionEnter(GameObject& receiver, const Collision& collision) {
    World::current().sendToObject(receiver, "onCollisionEnter", [&](Component& c) { c.onCollisionEnter(collision); });
}

Collision Physics::collisionFrom(GameObject& other, GameObject& receiver) {
    Collision col;
    col.gameObject = &other;
    col.collider = other.getComponent<Collider>();
    col.point = other.transform().position();
    Vec3 vo, vr;
    if (auto* rb = other.getComponentInParent<Rigidbody>()) vo = rb->velocity;
    if (auto* rb = receiver.getComponentInParent<Rigidbody>()) vr = rb->velocity;
    col.relativeVelocity = vo - vr;
    return col;
}

TF_STATICS("Physics", [](StaticClassBuilder& c) {
    c.fields([](FieldVisitor& v) { v.field("gravity", g_gravity); });
});

}  // namespace engine
