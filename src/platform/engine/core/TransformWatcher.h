#pragma once
// Something that keeps data derived from a transform's world pose (the physics index keeps collider shapes)
// and must hear when that pose may have changed: the transform's own local values were set, an ancestor's were,
// or the object moved to another parent. Watchers register with Transform::addWatcher.

namespace engine {

class Transform;

class TransformWatcher {
public:
    // newParent: the object or an ancestor was moved to another parent (what it hangs under may differ too).
    virtual void transformChanged(bool newParent) = 0;

protected:
    TransformWatcher() = default;
    // A copy watches nothing until it registers itself.
    TransformWatcher(const TransformWatcher&) {}
    TransformWatcher& operator=(const TransformWatcher&) { return *this; }
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

}  // namespace engine
