/*
 * Derives world poses on demand by recursing up the parent chain; nothing is cached, so a read
 * costs the depth of the hierarchy. World setters convert into the parent's space, store the local
 * value and then notify. Watchers sit in a linked list on each transform, and a count of those at
 * or below it lets notification skip subtrees without any.
 */
#include "platform/engine/core/Transform.h"

#include "platform/engine/core/GameObject.h"

namespace engine {

namespace {
const Transform* parentOf(const Transform& t) {
    GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

Vec3 Transform::position() const {
    const Transform* p = parentOf(*this);
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parentOf(*this);
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    changed();
}

Quat Transform::rotation() const {
    const Transform* p = parentOf(*this);
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quat world) {
    const Transform* p = parentOf(*this);
    // World is parent times local, so the parent's inverse goes on the left.
    localRotation_ = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
    changed();
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parentOf(*this);
    // Scales multiply per axis and rotations between levels are ignored, hence only an
    // approximation below rotated, unevenly scaled parents.
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position (5, 0, 0), local
    // (1, 0, 0) becomes (7, 0, 0) in the parent. The inverse undoes these in reverse order.
    Vec3 scaled = Vec3::scale(local, localScale_);
    Vec3 inParent = localPosition_ + localRotation_ * scaled;
    const Transform* p = parentOf(*this);
    return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* p = parentOf(*this);
    Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
    // A zero scale flattens its axis, so no local coordinate can be recovered; 0 keeps infinities
    // out of the result.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::translate(Vec3 delta, bool worldSpace) {
    if (worldSpace)
        setPosition(position() + delta);
    else
        setPosition(position() + rotation() * delta);
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat q = Quat::euler(eulerDegrees);
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, and the rotation stays as it is.
    if (dir.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, up));
}

void Transform::addWatcher(TransformWatcher& w) {
    // The link lives in the watcher, so it can be on one transform at a time; adding it twice
    // would close the list into a loop.
    w.nextWatcher_ = watchers_;
    watchers_ = &w;
    ++watchedBelow_;
    countAncestors(1);
}

void Transform::removeWatcher(TransformWatcher& w) {
    // Walking the links rather than the nodes lets the head and later entries be unlinked alike. A
    // watcher not found here changes no counts.
    for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_) {
        if (*link != &w) continue;
        *link = w.nextWatcher_;
        w.nextWatcher_ = nullptr;
        --watchedBelow_;
        countAncestors(-1);
        return;
    }
}

void Transform::tellWatchers(bool newParent) {
    // The next link is read after the callback, so a callback must not remove its own watcher:
    // that clears the link and ends the walk.
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->transformChanged(newParent);
    for (GameObject* c : owner_->children())
        if (c->transform().watchedBelow_) c->transform().tellWatchers(newParent);
}

void Transform::countAncestors(int delta) {
    for (GameObject* g = owner_->parent(); g; g = g->parent())
        g->transform().watchedBelow_ = static_cast<std::uint32_t>(static_cast<int>(g->transform().watchedBelow_) + delta);
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::child(int index) const {
    GameObject* c = owner_->child(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const GameObject* g = owner_;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // The first child with the name is taken, with no return to a later namesake if the rest
        // of the path fails.
        for (auto* c : g->children())
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        g = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return g == owner_ ? nullptr : &const_cast<GameObject*>(g)->transform();
}

}  // namespace engine
