// The game's real content folder: the build list in its final order, and every scene loads.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"

using gametest::GamePlayWorld;

// Checks the real scenes from three sides: each name's index in the build list, a load check over
// the content folder, and where two hangar buttons lead.
TEST_F(GamePlayWorld, TheBuildListHasItsFinalOrder) {
    const char* names[] = {"Consent", "Loading", "LevelSelection", "GamePlay", "Hangar", "MainMenu"};
    // The loop looks up only the six known names, so an extra scene would slip past without this
    // size check.
    ASSERT_EQ(world.buildList().size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(world.buildList().indexOf(names[i]), i) << names[i];
}

TEST_F(GamePlayWorld, EveryContentSceneLoads) {
    engine::ContentLoader content(TWINFORM_SOURCE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(content.installBuildList(world, error)) << error;
    EXPECT_TRUE(content.checkAllScenes(world, error)) << error;
}

TEST_F(GamePlayWorld, TheHangarsPlayLeadsToTheLevelSelectionAndBackToTheMainMenu) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (Case c : {Case{"/Canvas/PlayButton", "LevelSelection"}, Case{"/Canvas/BackButton", "MainMenu"}}) {
        // Each tap leaves the hangar, so it is loaded afresh for every button.
        ASSERT_TRUE(world.loadNow(world.buildList().indexOf("Hangar")));
        step();
        EXPECT_EQ(scene(), "Hangar");
        tap(c.button);
        step();
        EXPECT_EQ(scene(), c.scene);
    }
}
