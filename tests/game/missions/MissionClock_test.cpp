// The mission clock's text: minutes truncated, the seconds rounded, neither padded.

#include <gtest/gtest.h>

#include "game/missions/MissionHandler.h"

TEST(MissionClock, TextRule) {
    const std::pair<float, const char*> cases[] = {
        {65, "1:5"}, {120, "2:0"}, {119.7f, "1:60"}, {300, "5:0"}, {59.4f, "0:59"}, {59.5f, "0:60"},
        {61.5f, "1:2"}, {0.4f, "0:0"}, {0.5f, "0:1"}, {1.0f / 60, "0:0"}, {600, "10:0"},
    };
    for (auto [t, shown] : cases) EXPECT_EQ(MissionHandler::clockText(t), shown) << t;
}
