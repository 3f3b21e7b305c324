#include "app/browser/PageLoop.h"

#include <emscripten.h>

#include <memory>

#include "app/browser/PageStorage.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/engine/log/Log.h"

namespace app::browser {

namespace {

struct Page {
    GameApp* game = nullptr;
    std::unique_ptr<engine::DesktopBackend> backend;
};

// Lives as long as the page: the frames reach it from the browser's callbacks.
Page& page() {
    static Page* p = new Page();
    return *p;
}

void frame(void*) {
    Page& p = page();
    if (p.game->frame()) return;
    const int rc = p.game->end();
    emscripten_cancel_main_loop();
    PageStorage::syncNow();
    engine::Log::normal("The game ended (" + std::to_string(rc) + ")");
    // The page shows that the game is over; a tab has no process to end.
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, rc);
}

}  // namespace

int startInPage(GameApp& game, const Options& options) {
    Page& p = page();
    p.game = &game;
    p.backend = std::make_unique<engine::DesktopBackend>(options.desktop, game.contentDir(), options.frames);
    const int rc = game.begin(*p.backend);
    if (rc != GameApp::kRunning) return rc;
    EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
    // 0: at the browser's own pace (requestAnimationFrame). Not simulating an endless loop: main() returns and
    // the runtime stays, so nothing here may live on main()'s stack.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    return GameApp::kRunning;
}

}  // namespace app::browser
