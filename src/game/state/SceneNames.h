#pragma once
// The scenes the game loads by name. Their positions in the build list are set by content/build.json.

namespace SceneNames {

inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* LevelSelection = "LevelSelection";
inline constexpr const char* GamePlay = "GamePlay";

}  // namespace SceneNames
