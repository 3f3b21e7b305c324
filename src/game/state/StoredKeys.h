#pragma once
// The game's keys in the stored settings. All hold integers; an absent key reads 0.

namespace StoredKeys {

// The level the game scene plays when it loads (the hand-over from the level selection screen).
inline constexpr const char* CurrentLevel = "CurrentLevel";
// The highest unlocked level of level mode (1 to 10).
inline constexpr const char* LevelLock = "LevelLock";
// The highest unlocked level of story mode (11 to 20).
inline constexpr const char* storymodeLock = "storymodeLock";
// 1 once the privacy notice of the start-up screen has been accepted.
inline constexpr const char* PrivacyPolicy = "PrivacyPolicy";

}  // namespace StoredKeys
