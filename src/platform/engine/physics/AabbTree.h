#pragma once
// A dynamic bounding-box tree: leaves carry a number (the physics index's entry) and a box, inner nodes the
// box around their two children. Insertion picks the sibling that grows the tree's surface least; rotations
// where one side grew two taller keep the height near log2 of the leaf count, so queries visit few nodes. Leaves store a box
// somewhat larger than the shape ("fat") so that small moves need no change of the tree.
//
// Boxes are closed: touching boxes overlap. Nothing here allocates except growing the node store.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/engine/math/Vector.h"

namespace engine {

struct Aabb {
    Vec3 lo, hi;

    bool overlaps(const Aabb& o) const {
        return !(lo.x > o.hi.x || o.lo.x > hi.x || lo.y > o.hi.y || o.lo.y > hi.y || lo.z > o.hi.z || o.lo.z > hi.z);
    }
    bool contains(const Aabb& o) const {
        return lo.x <= o.lo.x && lo.y <= o.lo.y && lo.z <= o.lo.z && o.hi.x <= hi.x && o.hi.y <= hi.y && o.hi.z <= hi.z;
    }
    Aabb grown(float margin) const {
        Vec3 m{margin, margin, margin};
        return {lo - m, hi + m};
    }
    static Aabb merged(const Aabb& a, const Aabb& b);
    // Half the surface area: the insertion cost.
    float area() const;
};

// A ray prepared for box tests: origin, direction and its inverse. Distances come out in units of the
// direction's length (a unit direction gives world distances).
struct RaySlab {
    Vec3 origin, direction, inverse;
    RaySlab(Vec3 o, Vec3 d) : origin(o), direction(d), inverse{inv(d.x), inv(d.y), inv(d.z)} {}

    // Where the ray enters the box, clipped to [0, maxT]; false when it misses within that range. A NaN
    // never rejects a box (the exact shape test decides).
    bool enters(const Aabb& b, float maxT, float& tEnter) const {
        float tmin = 0, tmax = maxT;
        const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
        const float iv[3] = {inverse.x, inverse.y, inverse.z};
        const float lo[3] = {b.lo.x, b.lo.y, b.lo.z}, hi[3] = {b.hi.x, b.hi.y, b.hi.z};
        for (int i = 0; i < 3; ++i) {
            if (d[i] == 0) {
                if (o[i] < lo[i] || o[i] > hi[i]) return false;
                continue;
            }
            float t1 = (lo[i] - o[i]) * iv[i], t2 = (hi[i] - o[i]) * iv[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tmin) tmin = t1;
            if (t2 < tmax) tmax = t2;
            if (tmin > tmax) return false;
        }
        tEnter = tmin;
        return true;
    }

private:
    static float inv(float v) { return v == 0 ? 0.0f : 1.0f / v; }
};

class AabbTree {
public:
    static constexpr int kNone = -1;

    // A new leaf with the given box; returns its node number.
    int insert(const Aabb& box, int payload);
    void remove(int leaf);
    // Gives a leaf a new box (taking it out and putting it back where it now fits).
    void move(int leaf, const Aabb& box);

    const Aabb& box(int node) const { return nodes_[static_cast<std::size_t>(node)].box; }
    int payload(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].payload; }
    int height() const { return root_ == kNone ? 0 : nodes_[static_cast<std::size_t>(root_)].height; }
    int leafCount() const { return leaves_; }
    // Checks links, heights, boxes and the leaf count; false with the first fault found (tests).
    bool valid() const;

    // fn(payload) for every leaf whose box overlaps `box`.
    template <typename F>
    void query(const Aabb& box, F&& fn) const;
    // fn(payload, maxT) for every leaf whose box the ray enters within maxT, roughly nearest first; fn returns
    // the new maxT (a nearest-hit search shrinks it, skipping boxes beyond the best hit so far).
    template <typename F>
    void raycast(const RaySlab& ray, float maxT, F&& fn) const;

private:
    struct Node {
        Aabb box;
        int parent = kNone;
        int child1 = kNone;  // also the free list's link
        int child2 = kNone;
        int height = 0;      // 0 for leaves, -1 for free nodes
        int payload = -1;
        bool leaf() const { return child1 == kNone; }
    };
    // A traversal stack in place, spilling to the heap only for trees far deeper than balance allows.
    template <typename T>
    class Stack {
    public:
        void push(T v) {
            if (size_ < kInline)
                inline_[size_] = v;
            else
                spill_.push_back(v);
            ++size_;
        }
        T pop() {
            --size_;
            if (size_ < kInline) return inline_[size_];
            T v = spill_.back();
            spill_.pop_back();
            return v;
        }
        bool empty() const { return size_ == 0; }

    private:
        static constexpr std::size_t kInline = 96;
        T inline_[kInline];
        std::size_t size_ = 0;
        std::vector<T> spill_;
    };
    struct Pending {
        int node;
        float t;  // where the ray enters its box
    };

    Node& at(int n) { return nodes_[static_cast<std::size_t>(n)]; }
    const Node& at(int n) const { return nodes_[static_cast<std::size_t>(n)]; }
    int allocate();
    void release(int n);
    void insertLeaf(int leaf);
    void removeLeaf(int leaf);
    // Refits boxes and heights from `n` up to the root, rotating where a side grew two taller.
    void refitUpwards(int n);
    int balance(int a);
    int checkSubtree(int n, int parent, bool& ok) const;

    std::vector<Node> nodes_;
    int root_ = kNone;
    int free_ = kNone;
    int leaves_ = 0;
};

template <typename F>
void AabbTree::query(const Aabb& box, F&& fn) const {
    if (root_ == kNone) return;
    Stack<int> stack;
    stack.push(root_);
    while (!stack.empty()) {
        const Node& n = at(stack.pop());
        if (!n.box.overlaps(box)) continue;
        if (n.leaf()) {
            fn(n.payload);
        } else {
            stack.push(n.child1);
            stack.push(n.child2);
        }
    }
}

template <typename F>
void AabbTree::raycast(const RaySlab& ray, float maxT, F&& fn) const {
    if (root_ == kNone) return;
    float t = 0;
    if (!ray.enters(at(root_).box, maxT, t)) return;
    Stack<Pending> stack;
    stack.push({root_, t});
    while (!stack.empty()) {
        Pending p = stack.pop();
        if (p.t > maxT) continue;  // a hit found since it was pushed is nearer
        const Node& n = at(p.node);
        if (n.leaf()) {
            maxT = fn(n.payload, maxT);
            continue;
        }
        float t1 = 0, t2 = 0;
        bool in1 = ray.enters(at(n.child1).box, maxT, t1);
        bool in2 = ray.enters(at(n.child2).box, maxT, t2);
        // The nearer child goes on top, so it is searched first.
        if (in1 && in2) {
            if (t1 <= t2) {
                stack.push({n.child2, t2});
                stack.push({n.child1, t1});
            } else {
                stack.push({n.child1, t1});
                stack.push({n.child2, t2});
            }
        } else if (in1) {
            stack.push({n.child1, t1});
        } else if (in2) {
            stack.push({n.child2, t2});
        }
    }
}

}  // namespace engine
