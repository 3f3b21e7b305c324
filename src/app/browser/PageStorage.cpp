/*
 * Passes sync requests on to the page's script, and does nothing where the page defines no
 * twinformSync.
 */
#include "app/browser/PageStorage.h"

#include <emscripten.h>

#include "app/replay/WatchedPrefsStore.h"

namespace app::browser {

void PageStorage::syncNow() {
    EM_ASM({
        if (Module.twinformSync) Module.twinformSync();
    });
}

// Takes over the store; the first callback is left empty and the second asks for the sync.
std::unique_ptr<engine::PrefsStore> PageStorage::synced(std::unique_ptr<engine::PrefsStore> store) {
    return std::make_unique<replay::WatchedPrefsStore>(
        std::move(store), [](const std::string&, const std::optional<engine::PrefValue>&) {},
        [](const std::string&, const std::optional<engine::PrefValue>&) { syncNow(); });
}

}  // namespace app::browser
