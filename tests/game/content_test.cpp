// The game's real content folder: the build list in its final order, and every scene loads.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"

using gametest::GamePlayWorld;

TEST_F(GamePlayWorld, TheBuildListHasItsFinalOrder) {
    const char* names[] = {"Consent", "Loading", "LevelSelection", "GamePlay", "Hangar", "MainMenu"};
    // The size is asserted first, so an added scene fails even when the six known names keep their
    // indices.
    ASSERT_EQ(world.buildList().size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(world.buildList().indexOf(names[i]), i) << names[i];
}

TEST_F(GamePlayWorld, EveryContentSceneLoads) {
    // This reads the content folder in the source tree and installs its build list into the world
    // before checking the scenes, because a scene is looked up through that list.
    engine::ContentLoader content(TWINFORM_SOURCE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(content.installBuildList(world, error)) << error;
    EXPECT_TRUE(content.checkAllScenes(world, error)) << error;
}

TEST_F(GamePlayWorld, ThePlaceholderHangarHandsOnFromItsButton) {
    ASSERT_TRUE(world.loadNow(world.buildList().indexOf("Hangar")));
    step();
    EXPECT_EQ(scene(), "Hangar");
    tap("/Canvas/PlayButton");
    step();
    EXPECT_EQ(scene(), "Loading");
}
