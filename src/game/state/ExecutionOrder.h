#pragma once
// Execution orders of the game scene's components (lower first, in every phase; default 0).
//
// The level must be the stored one before anything reads it, and the clock must not run behind the briefing:
//  - GameManager1's creation sets the level, so it comes before the creation of every other component of ours
//    (the objective chain reads the level when it is created).
//  - MissionHandler's first frame switches the clock on and GameManager1's first frame switches it off for the
//    briefing, so MissionHandler comes first. It has no creation handler, so running it ahead of GameManager1
//    does not break the rule above; a creation handler added to it must not read the level.

namespace ExecutionOrder {

inline constexpr int MissionHandler = -200;
inline constexpr int GameManager1 = -100;

}  // namespace ExecutionOrder
