#pragma once
// Position, rotation and scale of a game object, local to its parent; world values are derived. Every change
// of a world pose reaches the watchers of the transforms below (see TransformWatcher.h).

#include <cstdint>
#include <string_view>

#include "platform/engine/core/TransformWatcher.h"
#include "platform/engine/math/Vector.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        changed();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        changed();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) {
        localRotation_ = Quat::euler(e);
        changed();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, Quat q) {
        setPosition(p);
        setRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    void translate(Vec3 delta, bool worldSpace = false);
    void rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void lookAt(Vec3 worldPoint, Vec3 up = Vec3::up());

    Transform* parent() const;
    int childCount() const;
    Transform* child(int index) const;
    // A descendant by name or by path "a/b/c" below this transform.
    Transform* find(std::string_view path) const;

    // Watchers hear of every change of this transform's world pose until removed; remove before destruction.
    void addWatcher(TransformWatcher& w);
    void removeWatcher(TransformWatcher& w);

private:
    friend class GameObject;

    // Only subtrees that hold a watcher pay for the walk.
    void changed() {
        if (watchedBelow_) tellWatchers(false);
    }
    void tellWatchers(bool newParent);
    // Adds delta to the watch counts of the ancestors (not this one).
    void countAncestors(int delta);

    GameObject* owner_;
    TransformWatcher* watchers_ = nullptr;
    std::uint32_t watchedBelow_ = 0;  // watchers on this transform and its descendants
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
};

}  // namespace engine
