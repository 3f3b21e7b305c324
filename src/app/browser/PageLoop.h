#pragma once
// The game in a browser page: the browser calls each frame from its animation callback (a page never blocks
// and a tab never exits), settings live on IndexedDB and are synced after each write and when the page is hidden.

#include "app/GameApp.h"
#include "app/Options.h"

namespace app::browser {

// Starts the frames and returns at once; the page keeps them going. Gives the exit code if the game cannot
// start, else GameApp::kRunning.
int startInPage(GameApp& game, const Options& options);

}  // namespace app::browser
