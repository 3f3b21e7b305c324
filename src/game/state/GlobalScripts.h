#pragma once
// The process-wide game state every scene shares. Static fields only, never instantiated: every field starts at
// zero or false when the process starts and no scene change resets it.

#include "platform/engine/core/Fields.h"

class GlobalScripts {
public:
    enum class GameState : int { GameReady = 0, GamePlaying = 1 };

    GlobalScripts() = delete;

    static inline bool ShowMainMenuAdd = false;
    static inline int mainmenu_checkbt = 0;
    static inline GameState gameState = GameState::GameReady;
    static inline float damage_player = 0;
    static inline bool HeadShot = false;
    static inline int DimndCount = 0;
    // The level being played, or the level last chosen (0 until one is chosen).
    static inline int CurrLevelIndex = 0;
    static inline bool currIndex = false;
    // The mission clock of the current level has run out.
    static inline bool timeOver = false;
    // The level is in play: the mission clock runs only while this is set.
    static inline bool GameStarted = false;
    // Story mode has been opened during this run of the process.
    static inline bool story_mode = false;

    // Back to the state at process start (tests).
    static void resetForTests();
};

TF_ENUM_NAMES(GlobalScripts::GameState, "GameReady", "GamePlaying");
