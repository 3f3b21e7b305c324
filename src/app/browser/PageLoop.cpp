#include "app/browser/PageLoop.h"

#include <emscripten.h>

#include <memory>

#include "app/browser/PageStorage.h"
#include "app/replay/WorldHash.h"
#include "game/missions/MissionHandler.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/world/World.h"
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

// What the page's own tests read of the game (as the driver's queries do), and a stored number they set: the scene, a stored number, the
// zombies killed in this level, the frames run and the world hash.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* twinform_scene() {
    static std::string name;
    const engine::Scene* scene = page().game ? page().game->world().activeScene() : nullptr;
    name = scene ? scene->name() : std::string();
    return name.c_str();
}
EMSCRIPTEN_KEEPALIVE int twinform_pref_int(const char* key) { return engine::Prefs::getInt(key, -1); }
EMSCRIPTEN_KEEPALIVE void twinform_set_pref_int(const char* key, int value) { engine::Prefs::setInt(key, value); }
EMSCRIPTEN_KEEPALIVE int twinform_kills() { return MissionHandler::robotCount; }
EMSCRIPTEN_KEEPALIVE double twinform_frames() {
    return page().game ? static_cast<double>(page().game->framesRun()) : 0.0;
}
EMSCRIPTEN_KEEPALIVE const char* twinform_world_hash() {
    static std::string hash;
    hash = page().game ? replay::WorldHash::hex(replay::WorldHash::of(page().game->world())) : std::string();
    return hash.c_str();
}
}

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
