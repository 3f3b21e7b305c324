// Reordering the per-level lists by the objective chain's level order.

#include <gtest/gtest.h>

#include "game/missions/LevelsOrder.h"
#include "platform/engine/log/Log.h"

TEST(LevelsOrder, TheIdentityKeepsTheListAndAPermutationMovesIt) {
    std::vector<std::string> list = {"a", "b", "c"};
    levelsorder::reorder(list, {0, 1, 2}, "list");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
    // Values are taken from the old list: entry 1 receives "a" although slot 0 already holds "c"
    // by then. The fourth index has no entry to fill and is ignored.
    levelsorder::reorder(list, {2, 0, 1, 3}, "list");  // entry i takes the one at order[i]
    EXPECT_EQ(list, (std::vector<std::string>{"c", "a", "b"}));
}

TEST(LevelsOrder, AnEntryWithoutAValidIndexKeepsItsPlaceAndIsReported) {
    engine::ScopedLogCapture log;
    std::vector<int> list = {10, 11, 12, 13};
    // Entry 0 takes 11. Entry 1 asks for index 9, beyond the list, and entries 2 and 3 have no
    // index, so these three stay put; 11 then appears twice and 10 is gone.
    levelsorder::reorder(list, {1, 9}, "MissionController.IntroLevels");
    EXPECT_EQ(list, (std::vector<int>{11, 11, 12, 13}));
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "MissionController.IntroLevels: no valid LevelsOrder entry for index 1",
                               "MissionController.IntroLevels: no valid LevelsOrder entry for index 2",
                               "MissionController.IntroLevels: no valid LevelsOrder entry for index 3"}));
}
