// The game's real content folder: the build list in its final order, and every scene loads.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"

using gametest::GamePlayWorld;

TEST_F(GamePlayWorld, TheBuildListHasItsFinalOrder) {
    const char* names[] = {"Consent", "Loading", "LevelSelection", "GamePlay", "Hangar", "MainMenu"};
    ASSERT_EQ(world.buildList().size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(world.buildList().indexOf(names[i]), i) << names[i];
}

TEST_F(GamePlayWorld, EveryContentSceneLoads) {
    engine::ContentLoader content(TWINFORM_SOURCE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(content.installBuildList(world, error)) << error;
    EXPECT_TRUE(content.checkAllScenes(world, error)) << error;
}

TEST_F(GamePlayWorld, TheFirstSceneHandsOnToTheGameAtTheStoredLevel) {
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 7);
    ASSERT_TRUE(world.loadNow(0));
    step(2);
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 7);
    EXPECT_EQ(stored(StoredKeys::CurrentLevel), 7);
}

TEST_F(GamePlayWorld, OnAFreshInstallationTheFirstSceneOpensLevelOne) {
    ASSERT_TRUE(world.loadNow(0));
    step(2);
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_EQ(stored(StoredKeys::CurrentLevel), 1);
    EXPECT_EQ(stored(StoredKeys::LevelLock), 1);
    EXPECT_EQ(stored(StoredKeys::storymodeLock), 11);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
}

TEST_F(GamePlayWorld, ThePlaceholderMenusPlayFromTheirButton) {
    for (const char* name : {"Hangar"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(world.loadNow(world.buildList().indexOf(name)));
        step();
        EXPECT_EQ(scene(), name);
        tap("/Canvas/PlayButton");
        step();
        EXPECT_EQ(scene(), "GamePlay");
    }
}
