// Switching between the robot and the jet in the game scene: the enemy-group table per level, what moves and
// what is copied, the fade and its timing.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/flight/FlightDamage.h"

using gametest::GamePlayWorld;

namespace {

// One expected outcome per level: group indexes robotEnemies (0 to 4), and shownForRobot has no
// effect on a row whose group is -1.
struct GroupRow {
    int level;
    int group;              // -1: none
    bool shownForRobot;
};

}  // namespace

TEST_F(GamePlayWorld, EachLevelSwitchesItsOwnRobotEnemyGroup) {
    // Groups are shared between levels: 6 and 7 both use group 3, and 8 to 10 all use group 4.
    // Level 6 is the odd row, because there the switch to the robot hides the group instead of
    // showing it.
    const GroupRow rows[] = {{1, -1, false}, {2, -1, false}, {3, 0, true},  {4, 1, true},   {5, 2, true},
                             {6, 3, false},  {7, 3, true},   {8, 4, true},  {9, 4, true},   {10, 4, true},
                             {11, -1, false}, {15, -1, false}, {20, -1, false}};
    for (const GroupRow& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        play(r.level);
        closeBriefing();
        // Every group shown first, so that a switch that leaves them alone is seen to.
        for (int g = 0; g < 5; ++g) mh().robotEnemies[static_cast<std::size_t>(g)]->setActive(true);
        gm().robotTranformation();
        // A group of -1 never equals g, so for levels 1, 2, 11, 15 and 20 all five groups must
        // stay as they were set.
        for (int g = 0; g < 5; ++g) {
            const bool expected = g == r.group ? r.shownForRobot : true;
            EXPECT_EQ(mh().robotEnemies[static_cast<std::size_t>(g)]->activeSelf(), expected) << "group " << g;
        }
        // The groups are not shown again before this switch. On level 7 group 3 has to go from
        // shown to hidden, while on level 6 it is already hidden and has to stay so.
        gm().jetTranformation();
        for (int g = 0; g < 5; ++g) {
            const bool expected = g != r.group;
            EXPECT_EQ(mh().robotEnemies[static_cast<std::size_t>(g)]->activeSelf(), expected) << "group " << g;
        }
    }
}

TEST_F(GamePlayWorld, TheRobotTakesTheJetsPlaceAndHitPointsStandingUpright) {
    play(8);
    closeBriefing();
    gm().jetTranformation();
    EXPECT_TRUE(shown("/Jet"));
    EXPECT_FALSE(shown("/Robot"));
    EXPECT_TRUE(shown("/Canvas/JetControls"));
    EXPECT_FALSE(shown("/Canvas/RobotControls"));
    engine::GameObject* jet = object("/Jet");
    jet->transform().setPosition({12, 30, 40});
    // The pitch and yaw differ from the identity on purpose: the robot must take over the position
    // but end up with no rotation, which a copied rotation would fail.
    jet->transform().setRotation(engine::Quat::euler(10, 70, 0));
    // An odd value well below the maximum, so the copied health can be told from a refill to 500.
    jet->getComponent<kits::FlightDamage>()->hitPoints = 321.5f;

    gm().robotTranformation();
    engine::GameObject* robot = object("/Robot");
    auto* health = robot->getComponent<kits::CharacterHealth>();
    EXPECT_FLOAT_EQ(health->health, 321.5f);
    EXPECT_FLOAT_EQ(health->maxHealth, 500);
    EXPECT_NEAR(engine::distance(robot->transform().position(), {12, 30, 40}), 0, 1e-4);
    EXPECT_NEAR(engine::angleBetween(robot->transform().rotation(), engine::Quat::identity()), 0, 1e-3);
    EXPECT_TRUE(shown("/Robot") && shown("/Robot/RobotCamera") && shown("/Canvas/RobotControls"));
    EXPECT_FALSE(shown("/Jet") || shown("/Jet/JetCamera") || shown("/Canvas/JetControls"));
    EXPECT_EQ(gm().Targets->player.get(), robot);
    EXPECT_FALSE(shown("/Canvas/ControlSets/JetSet"));
    EXPECT_TRUE(shown("/Canvas/ControlSets/RobotSet"));

    // Back to the jet: the control sets and the minimap stay as they are.
    gm().jetTranformation();
    EXPECT_FALSE(shown("/Canvas/ControlSets/JetSet"));
    EXPECT_TRUE(shown("/Canvas/ControlSets/RobotSet"));
    EXPECT_EQ(gm().Targets->player.get(), robot);
}

TEST_F(GamePlayWorld, TheFadeEndsTwoSecondsOfGameTimeAfterASwitchToTheRobot) {
    play(9);
    closeBriefing();
    gm().robotTranformation();
    EXPECT_TRUE(shown("/Canvas/FadeImage"));
    // The five paused seconds exceed the fade's two, so a timer running on real time would already
    // have hidden the image.
    gm().pause();
    run(5);
    EXPECT_TRUE(shown("/Canvas/FadeImage"));  // no game time passes while paused
    gm().resume();
    run(1.9);
    EXPECT_TRUE(shown("/Canvas/FadeImage"));
    run(0.2);
    EXPECT_FALSE(shown("/Canvas/FadeImage"));
}
