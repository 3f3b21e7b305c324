/*
 * Ties a collider's life to the physics index: enabling enters it, while disabling, destroying or
 * deleting it takes it out. In between, transform changes are passed on under the entry number
 * kept in membership_.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

TF_COMPONENT(Collider);

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Collider::~Collider() { PhysicsWorld::removeCollider(*this); }

void Collider::onEnable() { PhysicsWorld::addCollider(*this); }
void Collider::onDisable() { PhysicsWorld::removeCollider(*this); }
// Also here: a collider made live again by another component's onDisable during destruction gets no second
// onDisable.
void Collider::onDestroy() { PhysicsWorld::removeCollider(*this); }

void Collider::transformChanged(bool newParent) {
    // Without a world the collider is not entered anywhere, and there is nothing to update.
    if (membership_.world) membership_.world->colliderMoved(membership_.entry, newParent);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The nearest body decides alone: if it is disabled the result is null, even when an ancestor
    // further up has an active one.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody>()) return rb->isActiveAndEnabled() ? rb : nullptr;
    return nullptr;
}

// Tests this shape directly, without the index; hit is left untouched on a miss.
bool Collider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    float d;
    Vec3 n;
    if (!worldShape().raycast(ray, maxDistance, d, n)) return false;
    hit.collider = this;
    hit.distance = d;
    hit.normal = n;
    hit.point = ray.point(d);
    return true;
}

void Collider::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("isTrigger", isTrigger);
    v.field("center", center);
}

}  // namespace engine
