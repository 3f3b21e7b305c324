/*
 * Keeps one physics state per world, made when its first live collider or body arrives and dropped
 * with its last. Changes to a collider just queue its entry in dirty_. syncShapes then re-reads
 * the shape, updates the tree box where the shape has left it, and queues the entry in relisted_,
 * from which gatherCandidates builds the sorted pairs. So prepareStep has to run before
 * forEachCandidate, and syncShapes before a query. Entry slots are reused, so a pair is recognised
 * by the serials of its colliders and not by its slot numbers.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

namespace {

struct Registered {
    // Used as a key here: compared by address, not dereferenced.
    const World* world;
    std::shared_ptr<PhysicsWorld> physics;
};

// Never destroyed: worlds living in other translation units' statics may still empty theirs at exit.
std::vector<Registered>& registry() {
    static auto* r = new std::vector<Registered>();
    return *r;
}

// The box a leaf gets: the shape's bounds with some slack all round, and stretched ahead along the last move
// (up to a limit, so a jump across the level does not leave a huge box behind), so that something walking
// stays inside for a few steps.
Aabb fattened(const Aabb& now, const Aabb& before) {
    Aabb fat = now.grown(PhysicsWorld::kFatMargin);
    // The move of the box's centre, so a box that grows evenly about its centre is not stretched.
    // A centre move of 0.1 in x gives 0.4 ahead, on top of the margin, at hi.x alone; a move of 3
    // would give 12 and is cut to 2.
    const Vec3 moved = (now.lo + now.hi - before.lo - before.hi) * 0.5f;
    auto stretch = [](float d, float& lo, float& hi) {
        float ahead = std::clamp(d * PhysicsWorld::kMoveAhead, -PhysicsWorld::kMaxAhead, PhysicsWorld::kMaxAhead);
        if (ahead > 0)
            hi += ahead;
        else if (ahead < 0)  // NaN moves stretch nothing
            lo += ahead;
    };
    stretch(moved.x, fat.lo.x, fat.hi.x);
    stretch(moved.y, fat.lo.y, fat.hi.y);
    stretch(moved.z, fat.lo.z, fat.hi.z);
    return fat;
}

const World* worldOf(const Component& c) {
    const GameObject* go = c.gameObject();
    return go && go->scene() ? &go->scene()->world() : nullptr;
}

// Creates the state on first use. The reference outlives growth of the registry, because the
// vector holds shared pointers and not the states themselves.
PhysicsWorld& obtain(const World& w) {
    for (auto& r : registry())
        if (r.world == &w) return *r.physics;
    registry().push_back({&w, std::make_shared<PhysicsWorld>()});
    return *registry().back().physics;
}

}  // namespace

PhysicsWorld* PhysicsWorld::find(const World& world) {
    for (auto& r : registry())
        if (r.world == &world) return r.physics.get();
    return nullptr;
}

// Returns a copy of the owning pointer, so dropIfEmpty can take the state off the registry while
// the caller goes on using it.
std::shared_ptr<PhysicsWorld> PhysicsWorld::hold(const World& world) {
    for (auto& r : registry())
        if (r.world == &world) return r.physics;
    return nullptr;
}

// May destroy pw, so callers do this last and touch no member of it afterwards.
void PhysicsWorld::dropIfEmpty(PhysicsWorld& pw) {
    if (!pw.empty()) return;
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Registered& e) { return e.physics.get() == &pw; }), r.end());
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::addCollider(Collider& c) {
    // Adding a collider twice changes nothing, and one outside a scene has no world to join.
    if (c.membership_.world) return;
    const World* w = worldOf(c);
    if (!w) return;
    PhysicsWorld& pw = obtain(*w);
    int id;
    // Slots are reused and entries_ does not shrink, so an id stays good while the vector moves
    // its storage. The tree, the queues and the memberships therefore hold ids, not pointers.
    if (!pw.freeEntries_.empty()) {
        id = pw.freeEntries_.back();
        pw.freeEntries_.pop_back();
    } else {
        id = static_cast<int>(pw.entries_.size());
        pw.entries_.emplace_back();
    }
    Entry& e = pw.entry(id);
    e = Entry{};
    e.collider = &c;
    e.serial = c.serial();
    // The shape is read at the next sync, so values set just after adding the collider count.
    e.dirty = true;
    // The id may still be queued from the slot's last owner. The first visit in syncShapes clears
    // the dirty flag, and the second then skips it.
    pw.dirty_.push_back(id);
    ++pw.colliders_;
    c.membership_.world = &pw;
    c.membership_.entry = id;
    c.transform().addWatcher(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    PhysicsWorld* pw = c.membership_.world;
    if (!pw) return;
    const int id = c.membership_.entry;
    Entry& e = pw->entry(id);
    // Its candidate pairs go at the next step: they name this entry's serial, which no entry has again.
    if (e.leaf != AabbTree::kNone) pw->tree_.remove(e.leaf);
    --pw->colliders_;
    // The leaf had to be removed first, since this reset forgets its number. Ids left in dirty_ or
    // relisted_ are skipped later because the slot has no collider.
    e = Entry{};
    pw->freeEntries_.push_back(id);
    c.transform().removeWatcher(c);
    c.membership_.world = nullptr;
    c.membership_.entry = -1;
    dropIfEmpty(*pw);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.membership_.world) return;
    const World* w = worldOf(rb);
    if (!w) return;
    PhysicsWorld& pw = obtain(*w);
    // Inserting by serial keeps creation order even for a body that is switched on again: serial 5
    // goes back between 3 and 9.
    auto at = std::upper_bound(pw.bodies_.begin(), pw.bodies_.end(), rb.serial(),
                               [](std::uint64_t s, const Rigidbody* other) { return s < other->serial(); });
    pw.bodies_.insert(at, &rb);
    rb.membership_.world = &pw;
    pw.markBodiesBelow(*rb.gameObject());
}

void PhysicsWorld::removeBody(Rigidbody& rb) { forgetBody(rb, true); }

// Not from a destructor: the object's other components may be gone already, and with them its colliders.
void PhysicsWorld::bodyDeleted(Rigidbody& rb) { forgetBody(rb, false); }

void PhysicsWorld::forgetBody(Rigidbody& rb, bool tellColliders) {
    PhysicsWorld* pw = rb.membership_.world;
    if (!pw) return;
    // The body leaves the list and loses its membership before the colliders are marked. They look
    // up their new body at the next refresh, not here.
    pw->bodies_.erase(std::remove(pw->bodies_.begin(), pw->bodies_.end(), &rb), pw->bodies_.end());
    rb.membership_.world = nullptr;
    if (tellColliders) pw->markBodiesBelow(*rb.gameObject());
    dropIfEmpty(*pw);
}

void PhysicsWorld::bodyDestroyed(Rigidbody& rb) {
    const World* w = worldOf(rb);
    // A body that is switched off has no membership, so its world's state is looked up instead.
    PhysicsWorld* pw = rb.membership_.world ? rb.membership_.world : w ? find(*w) : nullptr;
    if (!pw) return;
    // Comes before removeBody, which may destroy pw. The second marking done there adds no second
    // queue entry.
    pw->markBodiesBelow(*rb.gameObject());
    removeBody(rb);
}

void PhysicsWorld::markBodiesBelow(GameObject& go) {
    for (auto& c : go.components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->membership_.world == this)
            colliderMoved(col->membership_.entry, true);
    // Goes on below children that have a body of their own; marking a collider whose body turns
    // out the same costs one lookup and no relisting.
    for (GameObject* child : go.children()) markBodiesBelow(*child);
}

void PhysicsWorld::colliderMoved(int id, bool newParent) {
    Entry& e = entry(id);
    // Set ahead of the early return: a collider already queued for a move must still learn that
    // its body may have changed.
    if (newParent) e.bodyStale = true;
    if (e.dirty) return;
    e.dirty = true;
    dirty_.push_back(id);
}

// ---------------------------------------------------------------- keeping up

void PhysicsWorld::refresh(int id) {
    Entry& e = entry(id);
    e.dirty = false;
    // The old bounds are needed by fattened to tell how far the shape moved. On the first refresh
    // there is no leaf yet and they go unused.
    const Aabb before = e.bounds;
    e.shape = e.collider->worldShape();
    e.shape.bounds(e.bounds.lo, e.bounds.hi);
    e.local = e.collider->localShape();
    bool relisting = false;
    if (e.bodyStale) {
        Rigidbody* body = e.collider->attachedRigidbody();
        // A different body changes which pairs qualify, even when the box has not moved: two
        // static colliders become a candidate pair once one of them gains a body.
        relisting = body != e.body;
        e.body = body;
        e.bodyStale = false;
    }
    if (e.leaf == AabbTree::kNone) {
        e.leaf = tree_.insert(e.bounds.grown(kFatMargin), id);
        relisting = true;
    } else if (!tree_.box(e.leaf).contains(e.bounds)) {
        tree_.move(e.leaf, fattened(e.bounds, before));
        relisting = true;
    }
    if (relisting) relist(id);
}

void PhysicsWorld::relist(int id) {
    Entry& e = entry(id);
    if (e.relisted) return;
    e.relisted = true;
    relisted_.push_back(id);
}

void PhysicsWorld::syncShapes() {
    // Nothing called from this loop may add to dirty_, as that could invalidate the iteration.
    for (int id : dirty_) {
        const Entry& e = entry(id);
        if (e.collider && e.dirty) refresh(id);
    }
    dirty_.clear();
}

void PhysicsWorld::prepareStep() {
    for (std::size_t id = 0; id < entries_.size(); ++id) {
        const Entry& e = entries_[id];
        // Edited shape values are not announced the way moves are, so every clean entry is
        // compared with the values of its last refresh. Dirty ones are read again anyway.
        if (e.collider && !e.dirty && !(e.collider->localShape() == e.local)) colliderMoved(static_cast<int>(id), false);
    }
    syncShapes();
    gatherCandidates();
}

void PhysicsWorld::gatherCandidates() {
    // Whatever the relisted entries' boxes overlap now; pairs they lost are dropped by the pass.
    fresh_.clear();
    for (int id : relisted_) {
        Entry& e = entry(id);
        if (!e.collider || !e.relisted) continue;
        // When both sides of a pair are relisted, each finds the other and the pair is added
        // twice; the unique below leaves one.
        e.relisted = false;
        const Entry& self = e;
        tree_.query(tree_.box(e.leaf), [&](int other) {
            if (other == id) return;
            const Entry& o = entry(other);
            if (!self.body && !o.body) return;  // static scenery never pairs with itself
            if (self.serial < o.serial)
                fresh_.push_back({id, other, self.serial, o.serial});
            else
                fresh_.push_back({other, id, o.serial, self.serial});
        });
    }
    relisted_.clear();
    // Lost pairs need no work here, so the old list, still sorted, can stay.
    if (fresh_.empty()) return;
    std::sort(fresh_.begin(), fresh_.end());
    merged_.clear();
    // Fresh ones first among equals: a collider switched off and on again kept its serial but may have a new
    // entry, and the stale pair would be dropped.
    std::merge(fresh_.begin(), fresh_.end(), pairs_.begin(), pairs_.end(), std::back_inserter(merged_));
    merged_.erase(std::unique(merged_.begin(), merged_.end()), merged_.end());
    pairs_.swap(merged_);
}

bool PhysicsWorld::stillCandidate(const Candidate& c) const {
    const Entry& A = entry(c.a);
    const Entry& B = entry(c.b);
    // The serials show whether a slot has changed hands: a pair naming slot 4 with serial 10 fails
    // once serial 25 lives there. This must precede the box test, since a free slot has no leaf.
    if (!A.collider || !B.collider || A.serial != c.serialA || B.serial != c.serialB) return false;
    if (!A.body && !B.body) return false;
    return tree_.box(A.leaf).overlaps(tree_.box(B.leaf));
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, bool hitTriggers, RayHit& hit) const {
    bool found = false;
    std::uint64_t bestSerial = 0;
    tree_.raycast(RaySlab(ray.origin, ray.direction), maxDistance, [&](int id, float maxT) {
        const Entry& e = entry(id);
        if (!hitTriggers && e.collider->isTrigger) return maxT;
        float d;
        Vec3 n;
        if (!e.shape.raycast(ray, maxT, d, n)) return maxT;
        // A hit at exactly maxT is still reported by the shape, so ties reach this test and the
        // lower serial wins whatever order the tree visits them in.
        if (!found || d < hit.distance || (d == hit.distance && e.serial < bestSerial)) {
            found = true;
            bestSerial = e.serial;
            hit = {id, d, n};
        }
        // Shortens the search to the best hit so far, letting farther entries drop out.
        return hit.distance;
    });
    return found;
}

void PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, bool hitTriggers, std::vector<RayHit>& out) const {
    const std::size_t first = out.size();
    tree_.raycast(RaySlab(ray.origin, ray.direction), maxDistance, [&](int id, float maxT) {
        const Entry& e = entry(id);
        float d;
        Vec3 n;
        if ((hitTriggers || !e.collider->isTrigger) && e.shape.raycast(ray, maxT, d, n)) out.push_back({id, d, n});
        // The limit stays as it was, since every hit is wanted and not just the nearest.
        return maxT;
    });
    // Sorts just the part appended here; what the caller already had in out keeps its place.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), [&](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : entry(a.entry).serial < entry(b.entry).serial;
    });
}

void PhysicsWorld::overlap(const Shape& probe, bool hitTriggers, std::vector<Collider*>& out) const {
    const std::size_t first = out.size();
    Aabb box;
    probe.bounds(box.lo, box.hi);
    tree_.query(box, [&](int id) {
        const Entry& e = entry(id);
        if (!hitTriggers && e.collider->isTrigger) return;
        Contact contact;
        // The contact itself is thrown away; the exact test is needed because the tree compares
        // boxes that are larger than the shapes.
        if (Shape::overlap(probe, e.shape, contact)) out.push_back(e.collider);
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
}

}  // namespace engine
