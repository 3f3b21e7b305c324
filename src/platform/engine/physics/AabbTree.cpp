/*
 * Keeps a binary tree of boxes in one vector, with node numbers as links and unused nodes chained
 * into a free list. Inserting a leaf walks down by cost and adds one inner node; removing a leaf
 * gives that inner node back. Both then climb to the root, where each step rotates if needed and
 * recomputes height and box from the children. Since the vector can grow in allocate(), a node
 * reference must not be held across that call.
 */
#include "platform/engine/physics/AabbTree.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

Aabb Aabb::merged(const Aabb& a, const Aabb& b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)},
            {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)}};
}

float Aabb::area() const {
    Vec3 d = hi - lo;
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

// Takes the head of the free list first and resets it to a fresh Node, so old links and the height
// of -1 do not survive. Growing the vector invalidates references to nodes.
int AabbTree::allocate() {
    if (free_ == kNone) {
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size() - 1);
    }
    int n = free_;
    free_ = at(n).child1;
    at(n) = Node{};
    return n;
}

// child1 doubles as the free list's link, so whoever releases a node must have read its children
// and parent beforehand.
void AabbTree::release(int n) {
    Node& node = at(n);
    node.child1 = free_;
    node.child2 = kNone;
    node.parent = kNone;
    node.height = -1;
    node.payload = -1;
    free_ = n;
}

int AabbTree::insert(const Aabb& box, int payload) {
    int leaf = allocate();
    Node& n = at(leaf);
    n.box = box;
    n.payload = payload;
    n.height = 0;
    insertLeaf(leaf);
    ++leaves_;
    return leaf;
}

void AabbTree::remove(int leaf) {
    removeLeaf(leaf);
    release(leaf);
    --leaves_;
}

// The leaf's node is never released here, so its number and payload stay good for the caller and
// the leaf count is unchanged.
void AabbTree::move(int leaf, const Aabb& box) {
    removeLeaf(leaf);
    at(leaf).box = box;
    insertLeaf(leaf);
}

void AabbTree::insertLeaf(int leaf) {
    if (root_ == kNone) {
        root_ = leaf;
        at(leaf).parent = kNone;
        return;
    }
    // Walk down to the sibling whose pairing with the new box costs least: the new parent's area plus the
    // growth it forces on every ancestor.
    const Aabb box = at(leaf).box;
    int index = root_;
    while (!at(index).leaf()) {
        const Node& n = at(index);
        float area = n.box.area();
        float combined = Aabb::merged(n.box, box).area();
        // Compares pairing with this whole subtree against going down. With area 10, combined 12
        // and a leaf child whose merged box has area 5, pairing here costs 24 and descending costs
        // 5 + 2 * (12 - 10) = 9, so the walk goes on.
        float cost = 2 * combined;
        float inherited = 2 * (combined - area);
        auto descend = [&](int child) {
            const Node& c = at(child);
            float grown = Aabb::merged(box, c.box).area();
            // A leaf child would get a new parent of the full merged area; an inner child is
            // charged just for its growth.
            return (c.leaf() ? grown : grown - c.box.area()) + inherited;
        };
        float cost1 = descend(n.child1), cost2 = descend(n.child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 <= cost2 ? n.child1 : n.child2;
    }
    int sibling = index;
    int oldParent = at(sibling).parent;
    // This may move the node store, which is why box was copied out and p is fetched afterwards.
    int parent = allocate();
    Node& p = at(parent);
    p.parent = oldParent;
    p.box = Aabb::merged(box, at(sibling).box);
    // The new leaf has height 0, so the sibling's height alone decides.
    p.height = at(sibling).height + 1;
    p.child1 = sibling;
    p.child2 = leaf;
    if (oldParent == kNone) {
        root_ = parent;
    } else if (at(oldParent).child1 == sibling) {
        at(oldParent).child1 = parent;
    } else {
        at(oldParent).child2 = parent;
    }
    at(sibling).parent = parent;
    at(leaf).parent = parent;
    refitUpwards(oldParent);
}

// The leaf's parent has no purpose with one child left, so the sibling moves up into its place and
// the parent is released. The leaf itself stays allocated for remove() or move() to deal with.
void AabbTree::removeLeaf(int leaf) {
    if (leaf == root_) {
        root_ = kNone;
        return;
    }
    int parent = at(leaf).parent;
    int grand = at(parent).parent;
    int sibling = at(parent).child1 == leaf ? at(parent).child2 : at(parent).child1;
    if (grand == kNone) {
        root_ = sibling;
        at(sibling).parent = kNone;
    } else {
        if (at(grand).child1 == parent)
            at(grand).child1 = sibling;
        else
            at(grand).child2 = sibling;
        at(sibling).parent = grand;
    }
    release(parent);
    at(leaf).parent = kNone;
    refitUpwards(grand);
}

void AabbTree::refitUpwards(int n) {
    while (n != kNone) {
        // The children's heights must already be right here, which the climb from below ensures.
        // After a rotation the loop continues from the node that moved up, not from n.
        n = balance(n);
        Node& node = at(n);
        const Node& c1 = at(node.child1);
        const Node& c2 = at(node.child2);
        node.height = 1 + std::max(c1.height, c2.height);
        node.box = Aabb::merged(c1.box, c2.box);
        n = node.parent;
    }
}

// An AVL rotation at a: when one child is two or more taller, its taller grandchild takes a's place among
// that child's children and the child moves up. Returns the node now at a's place.
int AabbTree::balance(int a) {
    Node& A = at(a);
    if (A.leaf() || A.height < 2) return a;
    int b = A.child1, c = A.child2;
    Node& B = at(b);
    Node& C = at(c);
    int diff = C.height - B.height;
    if (std::abs(diff) <= 1) return a;

    // up: the taller child; other: a's remaining child; the taller grandchild stays with up.
    const bool cUp = diff > 1;
    int up = cUp ? c : b;
    Node& U = at(up);
    // Both grandchildren are read before U.child1 is overwritten below, and likewise A.parent is
    // handed to U before A is hung under it.
    int g1 = U.child1, g2 = U.child2;
    Node& G1 = at(g1);
    Node& G2 = at(g2);

    U.child1 = a;
    U.parent = A.parent;
    A.parent = up;
    if (U.parent == kNone) {
        root_ = up;
    } else if (at(U.parent).child1 == a) {
        at(U.parent).child1 = up;
    } else {
        at(U.parent).child2 = up;
    }
    // Giving away the shorter grandchild is what lowers the tree. With the other child at height 0
    // and grandchildren at 1 and 0, a ends at height 1 and up at 2, where a stood at 3 before.
    int keep = G1.height > G2.height ? g1 : g2;   // stays under up
    int give = keep == g1 ? g2 : g1;              // goes to a
    U.child2 = keep;
    if (cUp)
        A.child2 = give;
    else
        A.child1 = give;
    at(give).parent = a;
    const Node& other = at(cUp ? b : c);
    // a is now below up, so its box and height must be computed first.
    A.box = Aabb::merged(other.box, at(give).box);
    A.height = 1 + std::max(other.height, at(give).height);
    U.box = Aabb::merged(A.box, at(keep).box);
    U.height = 1 + std::max(A.height, at(keep).height);
    return up;
}

// Returns the number of leaves below n, which is meaningful just while ok holds; once it is false
// the remaining calls return at once.
int AabbTree::checkSubtree(int n, int parent, bool& ok) const {
    if (!ok) return 0;
    const Node& node = at(n);
    if (node.parent != parent || node.height < 0) {
        ok = false;
        return 0;
    }
    if (node.leaf()) {
        if (node.child2 != kNone || node.height != 0) ok = false;
        return 1;
    }
    int count = checkSubtree(node.child1, n, ok) + checkSubtree(node.child2, n, ok);
    if (!ok) return 0;
    const Node& c1 = at(node.child1);
    const Node& c2 = at(node.child2);
    if (node.height != 1 + std::max(c1.height, c2.height)) ok = false;
    Aabb m = Aabb::merged(c1.box, c2.box);
    if (!(m.lo == node.box.lo && m.hi == node.box.hi)) ok = false;
    return count;
}

bool AabbTree::valid() const {
    if (root_ == kNone) return leaves_ == 0;
    bool ok = true;
    int count = checkSubtree(root_, kNone, ok);
    return ok && count == leaves_;
}

}  // namespace engine
