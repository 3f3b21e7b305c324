// twinform: the game, its headless runner and its automation driver.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <new>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/RegisteredTypes.h"
#include "app/replay/SessionRecorder.h"
#include "app/replay/SessionRecording.h"
#include "app/replay/SessionReplayer.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/random/Random.h"
#include "platform/version/Version.h"
#ifdef TWINFORM_BROWSER_PAGE
#include "app/browser/PageLoop.h"
#include "app/browser/PageStorage.h"
#endif

namespace {

// Exit codes besides the driver's (0, 1, 2): 1 start-up failure, 2 usage error, 3 out of memory.
constexpr int kOutOfMemory = 3;

// The frame loop in a window, or headless when asked or when there is no display. paced: a headless run keeps
// to real time.
int runFrames(app::GameApp& game, const app::Options& options, bool paced) {
    std::string error;
    if (!options.headless) {
        engine::DesktopBackend desktop(options.desktop, game.contentDir(), options.frames);
        if (desktop.open(error)) {
            int rc = game.run(desktop);
            if (options.desktop.frameStats) std::printf("%s\n", desktop.frameStatsLine().c_str());
            return desktop.screenshotFailed() ? 1 : rc;
        }
        if (!desktop.noDisplay()) {
            std::fprintf(stderr, "twinform: %s\n", error.c_str());
            return 1;
        }
        if (!options.desktop.screenshot.empty()) {
            std::fprintf(stderr, "twinform: %s: a screenshot needs a display (SDL_VIDEODRIVER=offscreen renders without one)\n",
                         error.c_str());
            return 1;
        }
        std::fprintf(stderr, "twinform: %s; running headless.\n", error.c_str());
    }
    engine::HeadlessBackend backend;
    backend.setPaced(paced);
    return game.run(backend);
}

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
        std::printf("%s\n", version::versionLine("twinform").c_str());
        return 0;
    }
    if (options->listTypes) {
        for (const std::string& line : app::registeredTypes()) std::printf("%s\n", line.c_str());
        return 0;
    }

    // A replay takes its session from the recording; a bad file is a usage error.
    app::replay::SessionRecording recording;
    if (!options->replay.empty()) {
        if (!recording.load(options->replay, error)) {
            std::fprintf(stderr, "twinform: bad recording: %s\n", error.c_str());
            return 2;
        }
        options->seed = recording.seed;
        options->platform = recording.platform;
        options->startScene = recording.startScene;
        // The window shows the player's screen unless asked otherwise.
        if (!options->desktop.sizeGiven && !recording.frames.empty()) {
            const auto& first = recording.frames.front();
            auto fits = [](int side) { return side >= 64 && side <= 16384; };
            if (fits(first.screenWidth) && fits(first.screenHeight)) {
                options->desktop.width = first.screenWidth;
                options->desktop.height = first.screenHeight;
            }
        }
        // A screenshot of a replay is of its last frame, or of an earlier one asked for with --frames.
        if (!options->desktop.screenshot.empty()) {
            const auto recorded = static_cast<long long>(recording.frames.size());
            options->frames = options->frames < 0 ? recorded : std::min(options->frames, recorded);
        }
    }

#ifdef TWINFORM_BROWSER_PAGE
    // In a page the browser runs the frames after main() has returned, so the game outlives this scope.
    if (options->script.empty() && options->replay.empty() && options->record.empty() && !options->headless) {
        auto* game = new app::GameApp(*options);
        game->setStoreWrapper(app::browser::PageStorage::synced);
        if (!game->setUp(error)) {
            std::fprintf(stderr, "twinform: %s\n", error.c_str());
            return 1;
        }
        const int rc = app::browser::startInPage(*game, *options);
        return rc == app::GameApp::kRunning ? 0 : rc;
    }
#endif
    // Declared before the game: the settings store the game drops last calls back into them.
    app::replay::SessionRecorder recorder;
    app::replay::SessionReplayer replayer(recording);
    app::GameApp game(*options);
    if (!options->record.empty()) {
        if (!recorder.open(options->record, error)) {
            std::fprintf(stderr, "twinform: %s\n", error.c_str());
            return 1;
        }
        recorder.start(options->seed.value_or(engine::Random::kDefaultSeed),
                       options->platform.value_or(engine::Application::platform()),
                       options->offline ? engine::Reachability::NotReachable : engine::Application::internetReachability(),
                       options->startScene);
        game.setStoreWrapper([&](std::unique_ptr<engine::PrefsStore> s) { return recorder.watch(std::move(s)); });
        game.setFrameDriver(&recorder);
    }
    if (!game.setUp(error)) {
        std::fprintf(stderr, "twinform: %s\n", error.c_str());
        return 1;
    }
    if (!options->script.empty()) return game.runScript();
    if (!options->replay.empty()) {
        engine::Prefs::useStore(replayer.start());
        engine::Application::setInternetReachability(recording.network);
        game.setFrameDriver(&replayer);
        int rc = runFrames(game, *options, false);
        std::fflush(stdout);
        int verdict = replayer.report(game.world(), std::cout, std::cerr, options->check);
        return verdict != 0 ? verdict : rc;
    }
    int rc = runFrames(game, *options, options->frames < 0);
    if (!options->record.empty()) {
        recorder.finish(game.world());
        // A recording that could not be kept is not passed off as kept (the first write may fail before the log
        // reaches the terminal).
        if (recorder.failed()) {
            std::fprintf(stderr, "twinform: the recording %s could not be written (%s): it holds only what came before\n",
                         recorder.file().c_str(), recorder.failure().c_str());
            if (rc == 0) rc = 1;
        }
    }
    return rc;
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
