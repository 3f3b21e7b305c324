// twinform: the game, its headless runner and its automation driver.
#include <cstdio>
#include <iostream>
#include <new>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/RegisteredTypes.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

// Exit codes besides the driver's (0, 1, 2): 1 start-up failure, 2 usage error, 3 out of memory.
constexpr int kOutOfMemory = 3;

int run(int argc, char** argv) {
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
    if (options->listTypes) {
        for (const std::string& line : app::registeredTypes()) std::printf("%s\n", line.c_str());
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

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // The game, its world and its buffers are gone with the unwound stack; fputs to the unbuffered standard
        // error needs no heap.
        std::fputs("twinform: out of memory\n", stderr);
        return kOutOfMemory;
    }
}
