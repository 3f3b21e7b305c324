#pragma once
// The physics state of one world: its live rigid bodies in creation order, and an index of its live colliders
// (a bounding-box tree over their world shapes). Colliders and bodies enter when they become live and leave
// when they stop being live; a collider's transform reports every move of it or of an ancestor, so before a
// query or a physics step only the colliders that moved are brought up to date.
//
// Queries and the contact pass read shapes from here; ties between equal distances, and every list handed
// out, follow creation order, as a walk over all colliders would.
//
// The contact pass's candidates are kept from step to step: the pairs whose fattened boxes overlap, with a
// body on at least one side. Only colliders whose box in the tree changed, or whose body changed, look again.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/physics/AabbTree.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Shape.h"

namespace engine {

class GameObject;
class Rigidbody;
class World;

class PhysicsWorld {
public:
    // How far a leaf's box reaches beyond its shape, so that small moves leave the tree alone.
    static constexpr float kFatMargin = 0.1f;
    // A leaf that had to move is stretched ahead by this many times its last move, at most kMaxAhead.
    static constexpr float kMoveAhead = 4.0f;
    static constexpr float kMaxAhead = 2.0f;

    struct Entry {
        Collider* collider = nullptr;  // null: a free slot
        std::uint64_t serial = 0;
        Shape shape;
        Aabb bounds;  // tight around the shape
        Collider::LocalShape local;
        Rigidbody* body = nullptr;
        int leaf = AabbTree::kNone;
        bool dirty = false;      // waits for a refresh of its shape
        bool bodyStale = true;   // its body may have changed
        bool relisted = false;   // waits to look for new candidate pairs
    };

    struct RayHit {
        int entry = -1;
        float distance = 0;
        Vec3 normal;
    };

    // The world's physics state, or null while it has no live collider or body.
    static PhysicsWorld* find(const World& world);
    // The same, held for the length of a physics step: event handlers may empty it meanwhile.
    static std::shared_ptr<PhysicsWorld> hold(const World& world);

    // From the colliders' and bodies' liveness callbacks.
    static void addCollider(Collider& c);
    static void removeCollider(Collider& c);
    static void addBody(Rigidbody& rb);
    static void removeBody(Rigidbody& rb);
    static void bodyDestroyed(Rigidbody& rb);
    static void bodyDeleted(Rigidbody& rb);
    // From a collider's transform.
    void colliderMoved(int entry, bool newParent);

    // Brings moved and new colliders up to date; queries call it first.
    void syncShapes();
    // Before the contact pass: also takes up edited shape values and changed bodies, and the new candidates.
    void prepareStep();
    // fn(older, younger) for every candidate pair whose shapes' bounds touch, in creation order of the older
    // side, then of the younger; pairs that no longer qualify are dropped on the way.
    template <typename F>
    void forEachCandidate(F&& fn);

    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    Entry& entry(int id) { return entries_[static_cast<std::size_t>(id)]; }
    const Entry& entry(int id) const { return entries_[static_cast<std::size_t>(id)]; }
    const AabbTree& tree() const { return tree_; }
    std::size_t colliderCount() const { return colliders_; }
    std::size_t candidateCount() const { return pairs_.size(); }

    // The nearest entry the ray (unit direction) enters within maxDistance; ties go to the older collider.
    bool raycast(const Ray& ray, float maxDistance, bool hitTriggers, RayHit& hit) const;
    // Every entry the ray enters, nearest first (older first among equals). Appends to out.
    void raycastAll(const Ray& ray, float maxDistance, bool hitTriggers, std::vector<RayHit>& out) const;
    // Colliders overlapping the probe, in creation order. Appends to out.
    void overlap(const Shape& probe, bool hitTriggers, std::vector<Collider*>& out) const;

private:
    struct Candidate {
        int a, b;  // entries, a the older
        std::uint64_t serialA, serialB;
        bool operator<(const Candidate& o) const {
            return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
        }
        bool operator==(const Candidate& o) const { return serialA == o.serialA && serialB == o.serialB; }
    };

    void refresh(int id);
    void relist(int id);
    void gatherCandidates();
    bool stillCandidate(const Candidate& c) const;
    void markBodiesBelow(GameObject& go);
    static void forgetBody(Rigidbody& rb, bool tellColliders);
    bool empty() const { return colliders_ == 0 && bodies_.empty(); }
    static void dropIfEmpty(PhysicsWorld& pw);

    std::vector<Entry> entries_;
    std::vector<int> freeEntries_;
    std::size_t colliders_ = 0;
    std::vector<int> dirty_;
    std::vector<int> relisted_;
    std::vector<Rigidbody*> bodies_;
    AabbTree tree_;
    std::vector<Candidate> pairs_;  // sorted
    std::vector<Candidate> fresh_, merged_;
};

template <typename F>
void PhysicsWorld::forEachCandidate(F&& fn) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        const Candidate c = pairs_[i];
        if (!stillCandidate(c)) continue;
        pairs_[kept++] = c;
        Entry& A = entry(c.a);
        Entry& B = entry(c.b);
        if (A.bounds.overlaps(B.bounds)) fn(A, B);
    }
    pairs_.resize(kept);
}

}  // namespace engine
