// The bounding-box tree against a plain list of boxes, through random inserts, moves and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/engine/physics/AabbTree.h"

using namespace engine;

namespace {

struct Reference {
    std::vector<Aabb> boxes;
    std::vector<int> leaf;  // -1: not in the tree
};

Aabb randomBox(std::mt19937& rng, float span) {
    std::uniform_real_distribution<float> at(-span, span), size(0.01f, 4.0f);
    Vec3 c{at(rng), at(rng) * 0.2f, at(rng)};
    Vec3 h{size(rng), size(rng), size(rng)};
    return {c - h * 0.5f, c + h * 0.5f};
}

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(AabbTree, QueriesAndRaysMatchAPlainListThroughChurn) {
    std::mt19937 rng(20240611);
    AabbTree tree;
    Reference ref;
    const int n = 600;
    ref.boxes.resize(n);
    ref.leaf.assign(n, -1);
    std::uniform_int_distribution<int> pick(0, n - 1);
    std::uniform_real_distribution<float> unit(-1, 1);

    for (int round = 0; round < 40; ++round) {
        // Churn: insert what is out, move or remove some of what is in.
        for (int k = 0; k < 80; ++k) {
            int i = pick(rng);
            if (ref.leaf[i] < 0) {
                ref.boxes[i] = randomBox(rng, 60);
                ref.leaf[i] = tree.insert(ref.boxes[i], i);
            } else if (k % 3 == 0) {
                tree.remove(ref.leaf[i]);
                ref.leaf[i] = -1;
            } else {
                ref.boxes[i] = randomBox(rng, 60);
                tree.move(ref.leaf[i], ref.boxes[i]);
            }
        }
        ASSERT_TRUE(tree.valid()) << "round " << round;
        int live = static_cast<int>(std::count_if(ref.leaf.begin(), ref.leaf.end(), [](int l) { return l >= 0; }));
        ASSERT_EQ(tree.leafCount(), live);
        // Rotations keep it shallow: well under twice the height of a perfect tree.
        EXPECT_LE(tree.height(), 2 * static_cast<int>(std::ceil(std::log2(std::max(live, 2)))) + 2);

        for (int q = 0; q < 30; ++q) {
            Aabb probe = randomBox(rng, 60);
            std::vector<int> got, want;
            tree.query(probe, [&](int p) { got.push_back(p); });
            for (int i = 0; i < n; ++i)
                if (ref.leaf[i] >= 0 && ref.boxes[i].overlaps(probe)) want.push_back(i);
            ASSERT_EQ(sorted(got), want) << "round " << round << " query " << q;

            Vec3 o{unit(rng) * 80, unit(rng) * 20, unit(rng) * 80};
            Vec3 d = Vec3{unit(rng), unit(rng) * 0.3f, unit(rng)}.normalized();
            if (q % 5 == 0) d = {0, 0, q % 2 ? 1.0f : -1.0f};  // along an axis: zero components
            float maxT = q % 4 == 0 ? std::numeric_limits<float>::infinity() : 70.0f;
            RaySlab ray(o, d);
            std::vector<int> crossed, expected;
            tree.raycast(ray, maxT, [&](int p, float t) {
                crossed.push_back(p);
                return t;
            });
            for (int i = 0; i < n; ++i) {
                float t;
                if (ref.leaf[i] >= 0 && ray.enters(ref.boxes[i], maxT, t)) expected.push_back(i);
            }
            ASSERT_EQ(sorted(crossed), expected) << "round " << round << " ray " << q;
        }
    }
    for (int i = 0; i < n; ++i)
        if (ref.leaf[i] >= 0) tree.remove(ref.leaf[i]);
    EXPECT_EQ(tree.leafCount(), 0);
    EXPECT_TRUE(tree.valid());
}

TEST(AabbTree, ANearestHitSearchSkipsWhatLiesBeyondTheBest) {
    AabbTree tree;
    // A row of unit boxes along z at 0, 2, 4, ... ; the ray runs down the row.
    for (int i = 0; i < 50; ++i) {
        float z = static_cast<float>(i) * 2;
        tree.insert({{-0.5f, -0.5f, z - 0.5f}, {0.5f, 0.5f, z + 0.5f}}, i);
    }
    RaySlab ray({0, 0, -10}, {0, 0, 1});
    std::vector<int> visited;
    tree.raycast(ray, std::numeric_limits<float>::infinity(), [&](int p, float maxT) {
        visited.push_back(p);
        float t = static_cast<float>(p) * 2 - 0.5f + 10;
        return std::min(t, maxT);
    });
    // The nearest comes first, and once it is known every other box lies beyond it.
    EXPECT_EQ(visited, std::vector<int>{0});
}

TEST(AabbTree, TouchingBoxesOverlapAndRaysMayEndOnAFace) {
    AabbTree tree;
    tree.insert({{0, 0, 0}, {1, 1, 1}}, 7);
    int found = 0;
    tree.query({{1, 1, 1}, {2, 2, 2}}, [&](int p) { found += p; });
    EXPECT_EQ(found, 7);
    found = 0;
    tree.raycast(RaySlab({0.5f, 0.5f, -3}, {0, 0, 1}), 3.0f, [&](int p, float t) {
        found += p;
        return t;
    });
    EXPECT_EQ(found, 7);  // enters at exactly the ray's reach
    found = 0;
    tree.raycast(RaySlab({0.5f, 0.5f, -3}, {0, 0, 1}), 2.99f, [&](int p, float t) {
        found += p;
        return t;
    });
    EXPECT_EQ(found, 0);
}

}  // namespace
