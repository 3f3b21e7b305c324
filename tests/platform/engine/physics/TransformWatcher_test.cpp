// The transform hook the collider index stands on: a watcher hears every change of its transform's world pose
// and nothing else.
#include <gtest/gtest.h>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/TransformWatcher.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

struct Counter : TransformWatcher {
    int moves = 0, reparents = 0;
    void transformChanged(bool newParent) override { ++(newParent ? reparents : moves); }
};

TEST(TransformWatcher, HearsItsOwnAndItsAncestorsChangesOnly) {
    World world;
    GameObject* root = world.createObject("Root");
    GameObject* mid = world.createObject("Mid");
    mid->setParent(root);
    GameObject* leaf = world.createObject("Leaf");
    leaf->setParent(mid);
    GameObject* sibling = world.createObject("Sibling");
    sibling->setParent(mid);
    GameObject* other = world.createObject("Other");

    Counter c;
    leaf->transform().addWatcher(c);
    leaf->transform().setLocalPosition({1, 0, 0});
    leaf->transform().setLocalRotation(Quat::euler(0, 10, 0));
    leaf->transform().setLocalScale({2, 2, 2});
    leaf->transform().setLocalEulerAngles({0, 20, 0});
    leaf->transform().rotate({0, 5, 0});
    mid->transform().setPosition({0, 1, 0});
    root->transform().setRotation(Quat::euler(0, 0, 30));
    root->transform().translate({1, 0, 0});
    root->transform().lookAt({5, 5, 5});
    EXPECT_EQ(c.moves, 9);
    sibling->transform().setLocalPosition({3, 0, 0});
    other->transform().setLocalPosition({3, 0, 0});
    EXPECT_EQ(c.moves, 9);
    EXPECT_EQ(c.reparents, 0);

    // Hung elsewhere: the old ancestors are no longer heard, the new ones are.
    mid->setParent(other, false);
    EXPECT_EQ(c.reparents, 1);
    int before = c.moves;
    root->transform().setLocalPosition({9, 9, 9});
    EXPECT_EQ(c.moves, before);
    other->transform().setLocalPosition({4, 0, 0});
    EXPECT_EQ(c.moves, before + 1);

    leaf->transform().removeWatcher(c);
    leaf->transform().setLocalPosition({0, 0, 0});
    other->transform().setLocalPosition({0, 0, 0});
    EXPECT_EQ(c.moves, before + 1);

    // Two watchers on one transform both hear; removing one leaves the other.
    Counter a, b;
    leaf->transform().addWatcher(a);
    leaf->transform().addWatcher(b);
    other->transform().setLocalPosition({1, 0, 0});
    leaf->transform().removeWatcher(a);
    other->transform().setLocalPosition({2, 0, 0});
    EXPECT_EQ(a.moves, 1);
    EXPECT_EQ(b.moves, 2);
    leaf->transform().removeWatcher(b);
}

}  // namespace
