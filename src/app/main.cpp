// twinform: the game, its headless runner and its automation driver.
#include <cstdio>
#include <iostream>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/RegisteredTypes.h"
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
        // The desktop window is not built yet: run headless and say so.
        std::fprintf(stderr, "twinform: the desktop window is not available in this build; running headless.\n");
    }
    engine::HeadlessBackend backend;
    backend.setPaced(options->frames < 0);
    return game.run(backend);
}
