#include "app/GameApp.h"

#include <filesystem>

#include <iostream>

#include "app/ContentFolder.h"
#include "app/driver/Driver.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/core/ClassRegistry.h"
#include "platform/engine/log/FileSink.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/services/analytics/Analytics.h"
#include "platform/services/push/PushService.h"
#include "publisher/AGameUtils.h"

namespace app {

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    engine::WebRequests::abortAll();
    systems_.reset();
    if (terminal_) engine::Log::removeSink(terminal_);
    if (file_) engine::Log::removeSink(file_);
    engine::Prefs::useStore(nullptr);
}

bool GameApp::setUp(std::string& error) {
    // Scene files and scripts name classes without namespaces: two classes under one name must not start.
    if (!engine::ClassRegistry::program().check(error)) return false;
    paths_ = engine::DataPaths::resolve(options_.dataDir);
    if (!paths_.createFolders(&error)) return false;

    // A script session reports the log itself (its `log` command); a game run shows it on the terminal.
    if (options_.script.empty()) {
        terminal_ = std::make_shared<engine::TerminalSink>(options_.verbose);
        engine::Log::addSink(terminal_);
    }
    auto file = std::make_shared<engine::FileSink>(paths_.logFile());
    if (file->isOpen()) {
        file_ = file;
        engine::Log::addSink(file_);
    } else {
        engine::Log::error("Log file unavailable: " + file->error());
    }

    // A replay keeps to the in-memory settings its recording seeds.
    if (options_.script.empty() && options_.replay.empty()) {
        std::unique_ptr<engine::PrefsStore> store = std::make_unique<engine::SqlitePrefsStore>(paths_.settingsFile());
        if (wrapStore_) store = wrapStore_(std::move(store));
        engine::Prefs::useStore(std::move(store));
    }

    // Absolute, so the script session (which takes its own relative folders from the script's) and the
    // publisher settings read the same folder.
    contentDir_ = resolveContentDir(options_.contentDir).string();
    engine::Application::setContentPath(contentDir_);
    AGameUtils::loadSettings(contentDir_);
    engine::Application::setPersistentDataPath(paths_.dataDir.string());
    // A script session or a replay keeps its events to itself; the game appends them in the user state folder.
    if (options_.script.empty() && options_.replay.empty())
        services::Analytics::setEventsFile(paths_.stateDir / services::Analytics::kEventsFileName);
    if (options_.platform) engine::Application::setPlatform(*options_.platform);
    if (options_.offline) engine::Application::setInternetReachability(engine::Reachability::NotReachable);
    if (options_.seed) engine::Random::seed(*options_.seed);
    return true;
}

int GameApp::runScript() {
    driver::DriverOptions o;
    o.contentDir = contentDir_;
    // A script touches stored settings only in a folder it was given; the player's own settings stay out of it.
    if (paths_.source != engine::DataPaths::Source::Xdg)
        o.prefsFile = paths_.settingsFile();
    o.platform = options_.platform.value_or(engine::RuntimePlatform::Desktop);
    o.offline = options_.offline;
    o.seed = options_.seed;
    return driver::runDriverScriptFile(options_.script, std::cout, o);
}

int GameApp::run(engine::Backend& backend) {
    if (int rc = begin(backend); rc != kRunning) return rc;
    while (frame()) {
    }
    return end();
}

int GameApp::begin(engine::Backend& backend) {
    std::string error;
    if (!backend.open(error)) {
        engine::Log::error(std::string("Cannot start the ") + backend.name() + " backend: " + error);
        return 1;
    }
    backend_ = &backend;
    engine::Application::setLinkOpener(backend.linkOpener());
    systems_ = engine::installStandardSystems(world_);
    if (!engine::installBuildList(world_, contentDir_, error)) {
        engine::Log::error(error);
        return finishWith(1);
    }
    int first = 0;
    if (!options_.startScene.empty()) {
        first = world_.buildList().indexOf(options_.startScene);
        if (first < 0) {
            engine::Log::error("No scene named \"" + options_.startScene + "\" in the build list of " + contentDir_);
            return finishWith(1);
        }
    }
    // Without its start scene there is no game to run: the loader's message (logged, so on the terminal) and
    // exit 1, rather than empty frames that end as a success.
    if (world_.buildList().size() == 0) {
        engine::Log::error("No scenes in the build list of " + contentDir_);
        return finishWith(1);
    }
    if (!world_.loadNow(first)) return finishWith(1);
    frames_ = 0;
    return kRunning;
}

bool GameApp::frame() {
    if (!backend_) return false;
    engine::Backend& backend = *backend_;
    // The backend's events and the frame driver go to this game's world through the facades, as its frame does.
    world_.makeCurrent();
    if (engine::Application::quitRequested() || (options_.frames >= 0 && frames_ >= options_.frames)) return false;
    if (!backend.pollEvents(world_)) return false;
    // Where there is no watcher thread, the push inbox is looked at between frames.
    services::PushService::poll();
    double step = backend.nextFrameStep();
    if (frameDriver_ && !frameDriver_->beforeFrame(world_, step)) return false;
    world_.tick(step);
    if (frameDriver_) frameDriver_->afterFrame(world_);
    backend.present(world_);
    ++frames_;
    return true;
}

int GameApp::end() {
    if (!backend_) return 1;
    // Values that never reached the disk are lost with the process: say so on the terminal, and do not end as a
    // success.
    return finishWith(engine::Prefs::saveBeforeExit() > 0 ? 1 : 0);
}

int GameApp::finishWith(int rc) {
    engine::Application::setLinkOpener(nullptr);
    backend_ = nullptr;
    return rc;
}

}  // namespace app
