// The mission clock's text: minutes and two-digit seconds of the same whole-second count.

#include <gtest/gtest.h>

#include "game/missions/MissionHandler.h"

TEST(MissionClock, TextRule) {
    const std::pair<float, const char*> cases[] = {
        {65, "1:05"}, {120, "2:00"}, {119.7f, "1:59"}, {300, "5:00"}, {59.4f, "0:59"}, {59.99f, "0:59"},
        {60, "1:00"}, {61.5f, "1:01"}, {0.4f, "0:00"}, {0.99f, "0:00"}, {1.0f / 60, "0:00"}, {600, "10:00"},
        {9.5f, "0:09"}, {10, "0:10"}, {0, "0:00"}, {-0.2f, "0:00"},
    };
    for (auto [t, shown] : cases) EXPECT_EQ(MissionHandler::clockText(t), shown) << t;
}
