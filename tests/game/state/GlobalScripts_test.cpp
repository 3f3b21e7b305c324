// The shared game state, the level numbering and what the automation driver can reach of them.

#include <gtest/gtest.h>

#include <map>

#include "game/state/GlobalScripts.h"
#include "game/state/LevelNumbers.h"
#include "platform/engine/core/ClassInfo.h"

namespace {

// Reads every registered static of a class as text.
class Collect : public engine::FieldVisitorBase {
public:
    void visit(std::string_view name, bool& v) override { seen[std::string(name)] = v ? "true" : "false"; }
    void visit(std::string_view name, int& v) override { seen[std::string(name)] = std::to_string(v); }
    // std::to_string writes a float with six decimals, which is why a zero damage_player is
    // expected as "0.000000" and not "0".
    void visit(std::string_view name, float& v) override { seen[std::string(name)] = std::to_string(v); }
    // Enumerations arrive as an int with their table of names; storing the name makes gameState
    // read "GameReady" instead of "0".
    void visitEnum(std::string_view name, int& v, const engine::EnumInfo& info) override {
        seen[std::string(name)] = *info.nameOf(v);
    }
    // Keyed by field name, so the order in which fields are registered has no bearing on the
    // comparison.
    std::map<std::string, std::string> seen;
};

}  // namespace

TEST(GlobalScripts, EveryFieldStartsAtZeroAndTheDriverSeesThemAll) {
    // Two fields are moved off zero first, so a reset that did nothing would fail here.
    GlobalScripts::CurrLevelIndex = 7;
    GlobalScripts::GameStarted = true;
    GlobalScripts::resetForTests();
    const engine::StaticClassInfo* info = engine::StaticClassInfo::find("GlobalScripts");
    ASSERT_NE(info, nullptr);
    Collect c;
    info->visitFields(c);
    const std::map<std::string, std::string> expected = {
        {"ShowMainMenuAdd", "false"}, {"mainmenu_checkbt", "0"}, {"gameState", "GameReady"},
        {"damage_player", "0.000000"}, {"HeadShot", "false"}, {"DimndCount", "0"},
        {"CurrLevelIndex", "0"}, {"currIndex", "false"}, {"timeOver", "false"},
        {"GameStarted", "false"}, {"story_mode", "false"}};
    // The whole map is compared: a field added, dropped or renamed in the registration fails until
    // the table above is changed with it.
    EXPECT_EQ(c.seen, expected);
}

TEST(GlobalScripts, GameStateIsAnIntegerEnumeration) {
    static_assert(sizeof(GlobalScripts::GameState) == 4);
    EXPECT_EQ(static_cast<int>(GlobalScripts::GameState::GameReady), 0);
    EXPECT_EQ(static_cast<int>(GlobalScripts::GameState::GamePlaying), 1);
    EXPECT_EQ(*engine::EnumNames<GlobalScripts::GameState>::info().nameOf(1), "GamePlaying");
}

TEST(LevelNumbers, AStoredNumberWithoutALevelPlaysLevelOne) {
    // Pairs of stored and played number. 1 to 20 are kept, with both sides of the step from 10 to
    // 11 tried; 0, 21 and -1 lie just outside and fall back to 1.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {5, 5}, {10, 10}, {11, 11}, {20, 20}, {21, 1}, {-1, 1}};
    for (auto [stored, played] : cases) EXPECT_EQ(LevelNumbers::playable(stored), played) << stored;
}
