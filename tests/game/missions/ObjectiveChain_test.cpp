// The objective chain played through the game scene: advancing, kills counted by the enemies' own deaths, the
// fade between objectives and the switch while the screen is covered, the per-level reactions and the
// checkpoint message's timings.

#include <gtest/gtest.h>

#include <string>

#include "game/GamePlayWorld.h"
#include "game/missions/EnemyKilledOnDeath.h"
#include "platform/engine/animation/Animator.h"
#include "platform/kits/character/CharacterHealth.h"

using gametest::GamePlayWorld;

namespace {

class ObjectiveChain : public GamePlayWorld {
protected:
    ObjectiveHandler& oh() const { return *ObjectiveHandler::instance; }
    Objective& objective(int i) { return oh().AllObjectives[static_cast<std::size_t>(oh().currentLevel)].All[i]; }
    AssociatedObject& entry(int objectiveIndex, int i) { return objective(objectiveIndex).AsociatedObjects[i]; }
    engine::GameObject* copy(int objectiveIndex, int i) { return entry(objectiveIndex, i).Instanced.get(); }
    float alpha() const { return oh().toFade->color.a; }
    bool fadeShown() const { return oh().toFade->gameObject()->activeSelf(); }
    bool carry() const { return object("/Robot")->getComponent<engine::Animator>()->getBool("Carry"); }
    bool panelShown() const { return shown("/Canvas/CheckpointPanel"); }
    std::string message() const { return text("/Canvas/CheckpointPanel/CheckpointText"); }
    bool hasPrefix(const std::string& prefix) const {
        for (const auto& line : log.texts())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // The player reaches the current objective's place; then the fade in and out runs its course.
    void reachAndWait() {
        oh().Progressed();
        run(2.2);
    }
    // The enemy spawned for entry i of the current objective dies as the combat code leaves it: no health.
    void killSpawned(int i) {
        engine::GameObject* enemy = copy(oh().Progress, i);
        ASSERT_NE(enemy, nullptr);
        enemy->getComponent<kits::CharacterHealth>()->health = 0;
        step();
    }
};

TEST_F(ObjectiveChain, AKillObjectiveNeedsOneDeathPerEnemyAndIgnoresKillsOutsideIt) {
    play(2);
    ASSERT_EQ(objective(1).type, ObjectiveTypes::Kill);
    // Objective 0 is a place to reach: a kill changes nothing.
    oh().EnemyKilled();
    EXPECT_EQ(oh().Progress, 0);
    EXPECT_FALSE(oh().isFading());
    const int before = countTag("Enemy");
    reachAndWait();
    ASSERT_EQ(oh().Progress, 1);
    EXPECT_EQ(oh().Enemies, 3);
    EXPECT_EQ(countTag("Enemy"), before + 3);  // the three guards were spawned
    killSpawned(0);
    killSpawned(1);
    EXPECT_EQ(oh().Enemies, 1);
    EXPECT_EQ(oh().Progress, 1);
    EXPECT_FALSE(oh().isFading());
    step(10);  // a dead enemy counts once, however long it lies there
    EXPECT_EQ(oh().Enemies, 1);
    killSpawned(2);
    EXPECT_EQ(oh().Progress, 2);
    EXPECT_TRUE(oh().isFading());
    EXPECT_TRUE(oh().isFadingIn());
    run(2.2);
    // The rescue objective now: kills change nothing.
    ASSERT_EQ(objective(2).type, ObjectiveTypes::Rescue);
    oh().EnemyKilled();
    EXPECT_EQ(oh().Progress, 2);
    EXPECT_FALSE(oh().isFading());
}

TEST_F(ObjectiveChain, TheLastKillOfTheLevelWinsAfterFiveSecondsAndLeavesItsEnemies) {
    play(10);
    closeBriefing();
    reachAndWait();
    reachAndWait();
    ASSERT_EQ(oh().Progress, 2);
    ASSERT_EQ(oh().Enemies, 3);
    log.sink().clear();
    killSpawned(0);
    killSpawned(1);
    EXPECT_EQ(count("success"), 0);
    killSpawned(2);
    EXPECT_EQ(oh().Progress, 3);
    EXPECT_EQ(count("success"), 1);
    EXPECT_EQ(count("now"), 0);  // level 10 is not the last slot
    EXPECT_FALSE(oh().isFading());
    run(2);
    for (int i = 0; i < 3; ++i) EXPECT_NE(copy(2, i), nullptr) << i;  // the bodies stay
    run(2.9);
    EXPECT_FALSE(active("/Canvas/WinOverlay"));
    run(0.2);
    EXPECT_TRUE(active("/Canvas/WinOverlay"));
}

TEST_F(ObjectiveChain, FinishingTheChainClearsOnlyTheLastObjectivesMarkedObjectsAndEndsTheCarry) {
    play(14);
    reachAndWait();
    EXPECT_TRUE(shown("/World/Objectives/Level14/BurningBus"));  // not marked: stays when objective 0 is done
    EXPECT_FALSE(shown("/World/Objectives/Level14/YardEntrance"));
    for (int i = 0; i < 3; ++i) killSpawned(i);
    EXPECT_FALSE(shown("/World/Objectives/Level14/BurningBus"));  // level 14's reaction at step 2
    run(2.2);
    ASSERT_EQ(objective(2).type, ObjectiveTypes::Rescue);
    EXPECT_TRUE(carry());
    engine::GameObject* janitor = copy(2, 0);
    ASSERT_NE(janitor, nullptr);
    EXPECT_TRUE(shown("/World/Objectives/Level14/Gate"));
    oh().Progressed();
    step();
    EXPECT_EQ(oh().Progress, 3);
    EXPECT_FALSE(oh().isFading());
    EXPECT_FALSE(shown("/World/Objectives/Level14/Gate"));  // marked: hidden
    EXPECT_NE(copy(2, 0), nullptr);                         // not marked: the janitor stays
    EXPECT_FALSE(carry());
    // Level 13 ends on a secure objective: its marked place is hidden, the diners stay, "Carry" is not touched.
    play(13);
    reachAndWait();
    EXPECT_TRUE(shown("/World/Objectives/Level13/WreckLeft"));
    for (int i = 0; i < 3; ++i) killSpawned(i);
    EXPECT_FALSE(shown("/World/Objectives/Level13/WreckLeft"));
    EXPECT_FALSE(shown("/World/Objectives/Level13/WreckRight"));
    run(2.2);
    EXPECT_TRUE(shown("/World/Objectives/Level13/Diners"));
    // A spawned enemy marked DisableOnNext was destroyed when its objective was done.
    EXPECT_EQ(copy(1, 0), nullptr);
    object("/Robot")->getComponent<engine::Animator>()->setBool("Carry", true);
    oh().Progressed();
    step();
    EXPECT_FALSE(shown("/World/Objectives/Level13/RestaurantDoor"));
    EXPECT_TRUE(shown("/World/Objectives/Level13/Diners"));
    EXPECT_TRUE(carry());
    // A further call past the end has nothing left to clear and leaves the chain finished.
    oh().Progressed();
    step();
    EXPECT_EQ(oh().Progress, 4);
    EXPECT_FALSE(oh().isFading());
}

TEST_F(ObjectiveChain, LevelTwoFreesThePrisonersWithAMessageAndMovesOnByItself) {
    play(2);
    closeBriefing();
    reachAndWait();
    for (int i = 0; i < 3; ++i) killSpawned(i);
    run(2.2);
    ASSERT_EQ(oh().Progress, 2);
    oh().Progressed();  // the prisoner is carried to the farmhouse
    EXPECT_EQ(oh().Progress, 3);
    EXPECT_EQ(message(), "Congratulations All prisoners are free Now");
    EXPECT_FALSE(panelShown());
    run(2.9);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(oh().Progress, 3);
    run(0.2);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(oh().Progress, 4);  // the second advance, 3 s after the step was reached
    EXPECT_TRUE(oh().isFadingIn());
    run(4.7);
    EXPECT_TRUE(panelShown());
    run(0.2);
    EXPECT_FALSE(panelShown());  // 8 s after the step: shown for 5 s
    EXPECT_EQ(objective(4).type, ObjectiveTypes::Kill);
    EXPECT_EQ(oh().Enemies, 2);
}

TEST_F(ObjectiveChain, AShortMessageShowsATenthOfASecondLaterForThreeSeconds) {
    play(5);
    closeBriefing();
    oh().settextontext("Hold on");
    EXPECT_EQ(message(), "Hold on");
    oh().settextontext("");  // no text: the message is emptied
    EXPECT_EQ(message(), "");
    step(3);
    EXPECT_FALSE(panelShown());
    run(0.1);
    EXPECT_TRUE(panelShown());
    run(2.75);
    EXPECT_TRUE(panelShown());
    run(0.1);
    EXPECT_FALSE(panelShown());
}

TEST_F(ObjectiveChain, AMessageWithoutAPanelAboveItShowsNothingAndStopsNothing) {
    play(5);
    closeBriefing();
    engine::GameObject* text = object("/Canvas/CheckpointPanel/CheckpointText");
    ASSERT_NE(text, nullptr);
    text->setParent(nullptr);  // now a root of the scene: no panel to show
    const std::size_t lines = log.texts().size();
    oh().settextontext("Hold on");
    run(3.2);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(text->transform().parent(), nullptr);
    EXPECT_EQ(log.texts().size(), lines);  // neither call failed
}

TEST_F(ObjectiveChain, TheFadeTakesASecondOfGameTimeEachWayAndStandsStillWhilePaused) {
    play(10);
    closeBriefing();
    EXPECT_TRUE(oh().started());  // the first frame leaves the driver running
    oh().Progressed();
    EXPECT_TRUE(fadeShown());
    EXPECT_FLOAT_EQ(alpha(), 0);
    run(0.5);
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
    gm().pause();
    log.sink().clear();
    run(3);
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
    EXPECT_EQ(copy(1, 0), nullptr);  // still covered: nothing switched
    EXPECT_GT(log.texts().size(), 100u);  // the driver keeps reporting the unchanged alpha
    gm().resume();
    run(0.45);
    EXPECT_TRUE(oh().isFadingIn());
    run(0.1);
    EXPECT_TRUE(oh().isFadingOut());  // covered after one second of game time
    EXPECT_NE(copy(1, 0), nullptr);
    run(0.9);
    EXPECT_TRUE(fadeShown());
    run(0.15);
    EXPECT_FALSE(fadeShown());
    EXPECT_FALSE(oh().isFading());
    EXPECT_LE(alpha(), 0);
    EXPECT_GE(alpha(), -0.02f);
}

TEST_F(ObjectiveChain, WhileCoveredTheNextObjectiveIsSpawnedAndTheFinishedOneCleared) {
    play(10);
    closeBriefing();
    EXPECT_TRUE(shown("/World/Objectives/Level10/FirstStation"));
    EXPECT_FALSE(shown("/World/Objectives/Level10/NextStation"));
    log.sink().clear();
    oh().Progressed();
    EXPECT_EQ(count("Current 1"), 1);
    EXPECT_EQ(count("Current Progress 1"), 1);
    EXPECT_EQ(message(), "Nice Work Now Get to the Next Station ");
    EXPECT_EQ(count("in: 0"), 0);  // the driver reports from the next frame on
    run(1.1);
    EXPECT_EQ(count("in: 0"), 1);
    EXPECT_TRUE(hasPrefix("in: 1") || hasPrefix("in: 0.99"));
    engine::GameObject* wounded = copy(1, 0);
    ASSERT_NE(wounded, nullptr);
    EXPECT_EQ(wounded->name(), "Survivor");
    const engine::Vec3 p = wounded->transform().position();
    const engine::Vec3 spot = object("/World/Objectives/Level10/Wounded")->transform().position();
    EXPECT_NEAR(p.x, spot.x, 1e-3);
    EXPECT_NEAR(p.z, spot.z, 1e-3);
    EXPECT_TRUE(shown("/World/Objectives/Level10/NextStation"));
    EXPECT_FALSE(shown("/World/Objectives/Level10/FirstStation"));
    EXPECT_TRUE(carry());  // the finished objective was no rescue
    run(1.1);
    EXPECT_TRUE(hasPrefix("out: "));
    // The rescue done, the attackers of the kill objective are spawned and "Carry" ends.
    oh().Progressed();
    EXPECT_EQ(message(), " \nYou Completed the mission");
    run(1.1);
    EXPECT_EQ(oh().Enemies, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(copy(2, i), nullptr);
    EXPECT_EQ(copy(1, 0), nullptr);  // the wounded was taken in
    EXPECT_FALSE(carry());
}

TEST_F(ObjectiveChain, ThePlayerReachingAPlaceMovesTheChainOnOnce) {
    play(10);
    closeBriefing();
    engine::GameObject* robot = object("/Robot");
    robot->transform().setPosition(object("/World/Objectives/Level10/FirstStation")->transform().position());
    run(0.1);
    EXPECT_EQ(oh().Progress, 1);
    run(0.5);  // still standing in it while the screen fades
    EXPECT_EQ(oh().Progress, 1);
    // A zombie walking into the next place does not count.
    run(2);
    engine::GameObject* next = object("/World/Objectives/Level10/NextStation");
    copy(1, 0)->transform().setPosition(next->transform().position());
    run(0.2);
    EXPECT_EQ(oh().Progress, 1);
    robot->transform().setPosition(next->transform().position());
    run(0.1);
    EXPECT_EQ(oh().Progress, 2);
}

TEST_F(ObjectiveChain, EveryLevelHasAChainAndTheIdentityOrderKeepsTheSlots) {
    play(1);
    ASSERT_EQ(oh().AllObjectives.size(), 21u);
    ASSERT_EQ(oh().LevelsOrder.size(), 21u);
    for (std::size_t i = 0; i < 21; ++i) {
        EXPECT_EQ(oh().LevelsOrder[i], static_cast<int>(i));
        EXPECT_EQ(oh().AllObjectives[i].Name, oh().AllObjectivesTemp[i].Name);
        EXPECT_FALSE(oh().AllObjectives[i].All.empty()) << i;
        for (const Objective& o : oh().AllObjectives[i].All) {
            if (o.type != ObjectiveTypes::Kill) continue;
            for (const AssociatedObject& a : o.AsociatedObjects) {
                ASSERT_TRUE(a.Template) << i;
                EXPECT_NE(a.Template->getComponent<EnemyKilledOnDeath>(), nullptr) << i;
                EXPECT_NE(a.Template->getComponent<kits::CharacterHealth>(), nullptr) << i;
            }
        }
    }
    EXPECT_EQ(oh().AllObjectives[0].Name, "Free Play");
    EXPECT_EQ(oh().AllObjectives[20].Name, "Level 20");
    // Each chain reaches the step its level reacts to.
    const std::pair<int, std::size_t> reach[] = {{1, 5}, {2, 4}, {10, 3}, {11, 3}, {12, 3}, {13, 3}, {14, 3}};
    for (auto [level, steps] : reach) EXPECT_GE(oh().AllObjectives[level].All.size(), steps) << level;
}

TEST_F(ObjectiveChain, LevelOneNamesTheBarrelThenTheFinalCheckPoint) {
    play(1);
    closeBriefing();
    log.sink().clear();
    reachAndWait();
    EXPECT_EQ(count("Current Progress 1"), 1);
    killSpawned(0);
    killSpawned(1);
    run(2.2);
    oh().Progressed();
    EXPECT_EQ(message(), " Now Shoot Barral to Destroy Tank ");
    run(2.2);
    EXPECT_TRUE(shown("/World/Objectives/Level01/Tank"));
    killSpawned(0);
    EXPECT_EQ(message(), " Go to the Final Check Point. ");
    EXPECT_EQ(count("success"), 0);  // the chain goes on to a place to reach
    run(2.2);
    EXPECT_FALSE(shown("/World/Objectives/Level01/Tank"));
    EXPECT_TRUE(shown("/World/Objectives/Level01/FinalCheckPoint"));
}

TEST_F(ObjectiveChain, LevelsElevenAndTwelveOpenTheWayAndMoveOnAfterThreeSeconds) {
    for (int level : {11, 12}) {
        play(level);
        const std::string way = level == 11 ? "GateBars" : "Barricade";
        const std::string path = "/World/Objectives/Level" + std::to_string(level) + "/" + way;
        reachAndWait();
        EXPECT_TRUE(shown(path)) << level;
        for (int i = 0; i < 3; ++i) killSpawned(i);
        EXPECT_FALSE(shown(path)) << level;
        EXPECT_EQ(oh().Progress, 2);
        log.sink().clear();
        run(2.9);
        EXPECT_EQ(oh().Progress, 2);
        if (level == 12) {
            // While covered, the player was moved into the hall where the doctors come out.
            EXPECT_EQ(count("func"), 1);
            const engine::Vec3 p = object("/Robot")->transform().position();
            const engine::Vec3 hall = object("/World/Objectives/Level12/Hall")->transform().position();
            EXPECT_NEAR(p.x, hall.x, 1e-3);
            EXPECT_NEAR(p.z, hall.z, 1e-3);
        }
        run(0.2);
        EXPECT_EQ(oh().Progress, 3) << level;
    }
}

}  // namespace

namespace {

TEST_F(ObjectiveChain, TheLastSlotsFinalKillSaysSoAndPausingHidesOnlyMarkedEnemies) {
    play(20);
    // Level 20's chain made a single kill objective of two enemies for this test; the second is not marked.
    Objective& only = objective(0);
    only.type = ObjectiveTypes::Kill;
    only.AsociatedObjects = {{true, {}, engine::Ref<engine::GameObject>(object("/World/Objectives/Level20/Lookout")), {}},
                             {false, {}, engine::Ref<engine::GameObject>(object("/World/ObjectiveMarkers/Marker20")), {}}};
    oh().Enemies = 2;
    oh().Pauseenemies();
    EXPECT_FALSE(shown("/World/Objectives/Level20/Lookout"));
    EXPECT_TRUE(shown("/World/ObjectiveMarkers/Marker20"));
    oh().Resumeenemies();
    EXPECT_TRUE(shown("/World/Objectives/Level20/Lookout"));
    log.sink().clear();
    oh().EnemyKilled();
    oh().EnemyKilled();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"now", "success"}));
    // Outside a kill objective pausing leaves everything alone.
    play(20);
    oh().Pauseenemies();
    EXPECT_TRUE(shown("/World/Objectives/Level20/Lookout"));
}

}  // namespace
