#pragma once
// Settings in the page: the data folder is IndexedDB (emscripten's IDBFS), which holds only what a sync wrote
// to it. The page fills the folder before the game starts; every settings write asks for a sync, and so does
// the page when it is hidden or left (visibilitychange, pagehide), because a tab is never told it is closing.

#include <memory>

#include "platform/engine/prefs/PrefsStore.h"

namespace app::browser {

class PageStorage {
public:
    // The store the game uses, syncing after each write that returns.
    static std::unique_ptr<engine::PrefsStore> synced(std::unique_ptr<engine::PrefsStore> store);
    // Starts a sync now (one at a time; a write during a sync gets another one after it).
    static void syncNow();
};

}  // namespace app::browser
