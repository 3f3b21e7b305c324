// The mission screen's minimap in the real game scene: a marker for every living enemy and vehicle and a star
// for the current objective, placed from the robot's place and heading, gone when the game kills its enemy, and still following the robot while the
// jet flies.

#include <gtest/gtest.h>

#include <cmath>

#include "game/GamePlayWorld.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/minimap/MinimapController.h"

using gametest::GamePlayWorld;

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class MinimapInPlay : public GamePlayWorld {
protected:
    kits::MinimapController& map() const { return *gm().Targets.get(); }
    std::vector<Vec2> blips() const {
        std::vector<Vec2> out;
        for (GameObject* b : map().blipLayer()->children())
            if (b->activeSelf()) out.push_back(b->getComponent<engine::RectTransform>()->anchoredPosition());
        return out;
    }
    // Where a target within range should show, from the followed object's place and heading.
    Vec2 expectedFor(const GameObject& target) const {
        const engine::Transform& from = map().player->transform();
        const float k = (90 - map().blipSize / 2) / map().range;
        Vec3 d = target.transform().position() - from.position();
        d.y = 0;
        return {engine::dot(d, from.right()) * k, engine::dot(d, from.forward()) * k};
    }
    bool blipAt(Vec2 p) const {
        for (Vec2 b : blips())
            if (std::fabs(b.x - p.x) < 0.05f && std::fabs(b.y - p.y) < 0.05f) return true;
        return false;
    }
    std::size_t livingTargets() const {
        std::size_t n = 0;
        for (const char* tag : {"Enemy", "Car"})
            for (GameObject* g : world.findAllWithTag(tag)) {
                auto* h = g->getComponent<kits::CharacterHealth>();
                n += !(h && h->dead);
            }
        return n;
    }
    // The objective markers the level shows now.
    std::vector<GameObject*> currentObjectives() const {
        std::vector<GameObject*> out;
        for (GameObject* m : object("/World/ObjectiveMarkers")->children())
            if (m->activeInHierarchy()) out.push_back(m);
        return out;
    }
    // The first living zombie of the level.
    GameObject* zombie() const {
        for (GameObject* g : world.findAllWithTag("Enemy"))
            if (auto* h = g->getComponent<kits::CharacterHealth>(); h && !h->dead) return g;
        return nullptr;
    }
    // Puts the robot `metres` south of the zombie, facing `yaw`, and runs a frame.
    void standBy(GameObject& z, float metres, float yaw) {
        GameObject* robot = object("/Robot");
        robot->transform().setPosition(z.transform().position() - Vec3{0, 0, metres});
        robot->transform().setRotation(engine::Quat::euler(0, yaw, 0));
        step();
    }
};

}  // namespace

TEST_F(MinimapInPlay, EveryLivingTargetHasAMarkerPlacedFromTheRobot) {
    play(3);
    closeBriefing();
    step();
    EXPECT_EQ(map().player.get(), object("/Robot"));
    ASSERT_GT(livingTargets(), 0);
    const auto objectives = currentObjectives();
    ASSERT_EQ(objectives.size(), 1u);  // level 3 starts at its first place to secure
    EXPECT_EQ(blips().size(), livingTargets() + objectives.size());
    int stars = 0;
    for (GameObject* b : map().blipLayer()->children())
        stars += b->activeSelf() &&
                 b->getComponent<engine::ui::Image>()->sprite.get() == kits::MinimapController::objectiveSprite();
    EXPECT_EQ(stars, 1);

    GameObject* z = zombie();
    ASSERT_NE(z, nullptr);
    standBy(*z, 20, 0);  // the zombie 20 m ahead
    EXPECT_TRUE(blipAt(expectedFor(*z)));
    EXPECT_NEAR(expectedFor(*z).x, 0, 0.5f);
    EXPECT_GT(expectedFor(*z).y, 20);
    standBy(*z, 20, 90);  // turned to the east: the zombie is on the left
    EXPECT_TRUE(blipAt(expectedFor(*z)));
    EXPECT_LT(expectedFor(*z).x, -20);
    EXPECT_NEAR(expectedFor(*z).y, 0, 0.5f);
    EXPECT_EQ(blips().size(), livingTargets() + objectives.size());
    EXPECT_TRUE(map().playerMarker()->activeSelf());
}

TEST_F(MinimapInPlay, AZombieTheGameKillsLeavesTheMap) {
    play(3);
    closeBriefing();
    GameObject* z = zombie();
    ASSERT_NE(z, nullptr);
    standBy(*z, 15, 0);
    const Vec2 where = expectedFor(*z);
    ASSERT_TRUE(blipAt(where));
    const std::size_t before = blips().size();
    const int enemies = countTag("Enemy");

    z->getComponent<kits::CharacterHealth>()->CharacterDied();
    step();
    EXPECT_EQ(blips().size(), before - 1);
    EXPECT_FALSE(blipAt(where));
    EXPECT_EQ(countTag("Enemy"), enemies - 1);  // the markers themselves are never counted
}

TEST_F(MinimapInPlay, WhileTheJetFliesTheMapKeepsFollowingTheRobot) {
    play(3);
    closeBriefing();
    GameObject* z = zombie();
    ASSERT_NE(z, nullptr);
    standBy(*z, 25, 0);
    GameObject* robot = object("/Robot");

    gm().jetTranformation();
    GameObject* jet = object("/Jet");
    jet->transform().setPosition(z->transform().position() + Vec3{200, 30, 0});
    step(10);
    EXPECT_EQ(map().player.get(), robot);
    EXPECT_FALSE(shown("/Robot"));
    EXPECT_TRUE(blipAt(expectedFor(*z)));  // still seen from where the robot stood
    EXPECT_NEAR(expectedFor(*z).y, 25 * (85.0f / 60), 0.5f);

    // Back on foot the robot stands where the jet was, facing the jet's way: the zombie lies 30 m to the west.
    jet->transform().setPosition(z->transform().position() + Vec3{30, 30, 0});
    jet->transform().setRotation(engine::Quat::identity());
    gm().robotTranformation();
    step();
    EXPECT_EQ(map().player.get(), robot);
    EXPECT_TRUE(blipAt(expectedFor(*z)));
    EXPECT_NEAR(expectedFor(*z).x, -30 * (85.0f / 60), 1.0f);
}
