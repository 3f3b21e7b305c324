#pragma once
// Level numbers: 1 to 10 level mode, 11 to 20 story mode, 0 when none has been chosen yet.

namespace LevelNumbers {

inline constexpr int None = 0;
inline constexpr int First = 1;
inline constexpr int LastOfLevelMode = 10;
inline constexpr int FirstOfStoryMode = 11;
inline constexpr int Last = 20;
// The levels played as stationary sniper missions, where an empty magazine also ends the level.
inline constexpr int LastSniperLevel = 5;
// "LevelLock" at this value or above means story mode is open.
inline constexpr int StoryModeOpensAt = 6;

constexpr bool isLevel(int n) { return n >= First && n <= Last; }

// The level the game scene plays for a stored "CurrentLevel": a value outside 1 to 20 (0 when the scene is
// reached without a choice) has no row in any per-level table, so it plays level 1.
constexpr int playable(int stored) { return isLevel(stored) ? stored : First; }

}  // namespace LevelNumbers
