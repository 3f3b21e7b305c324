// twinform: the game, its headless runner and its automation driver.
#include <cstdio>
#include <iostream>

#include "app/GameApp.h"
#include "app/Options.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/headless/HeadlessBackend.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = app::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "twinform: %s\n\n%s", error.c_str(), app::usageText());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("twinform %s\n", TWINFORM_VERSION);
        return 0;
    }

    app::GameApp game(*options);
    if (!game.setUp(error)) {
        std::fprintf(stderr, "twinform: %s\n", error.c_str());
        return 1;
    }
    if (!options->script.empty()) return game.runScript();
    if (!options->headless) {
        engine::DesktopBackend desktop(options->desktop, game.contentDir(), options->frames);
        if (desktop.open(error)) {
            int rc = game.run(desktop);
            return desktop.screenshotFailed() ? 1 : rc;
        }
        if (!desktop.noDisplay()) {
            std::fprintf(stderr, "twinform: %s\n", error.c_str());
            return 1;
        }
        if (!options->desktop.screenshot.empty()) {
            std::fprintf(stderr, "twinform: %s: a screenshot needs a display (SDL_VIDEODRIVER=offscreen renders without one)\n",
                         error.c_str());
            return 1;
        }
        std::fprintf(stderr, "twinform: %s; running headless.\n", error.c_str());
    }
    engine::HeadlessBackend backend;
    backend.setPaced(options->frames < 0);
    return game.run(backend);
}
