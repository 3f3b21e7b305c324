#include "app/GameApp.h"

#include <cstdlib>
#include <filesystem>

#include <iostream>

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
#include "publisher/AGameUtils.h"

namespace app {

std::string resolveContentDir(const std::string& option) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv("TWINFORM_CONTENT_DIR"); env && *env) return env;
    return TWINFORM_SOURCE_CONTENT_DIR;
}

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
        terminal_ = std::make_shared<engine::TerminalSink>();
        engine::Log::addSink(terminal_);
    }
    auto file = std::make_shared<engine::FileSink>(paths_.logFile());
    if (file->isOpen()) {
        file_ = file;
        engine::Log::addSink(file_);
    } else {
        engine::Log::error("Log file unavailable: " + file->error());
    }

    if (options_.script.empty())
        engine::Prefs::useStore(std::make_unique<engine::SqlitePrefsStore>(paths_.settingsFile()));

    contentDir_ = resolveContentDir(options_.contentDir);
    engine::Application::setContentPath(contentDir_);
    AGameUtils::loadSettings(contentDir_);
    engine::Application::setPersistentDataPath(paths_.dataDir.string());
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
        o.prefs = std::make_shared<engine::SqlitePrefsStore>(paths_.settingsFile());
    o.platform = options_.platform.value_or(engine::RuntimePlatform::Desktop);
    o.offline = options_.offline;
    o.seed = options_.seed;
    return driver::runDriverScriptFile(options_.script, std::cout, o);
}

int GameApp::run(engine::Backend& backend) {
    std::string error;
    if (!backend.open(error)) {
        engine::Log::error(std::string("Cannot start the ") + backend.name() + " backend: " + error);
        return 1;
    }
    engine::Application::setLinkOpener(backend.linkOpener());
    systems_ = engine::installStandardSystems(world_);
    if (!engine::installBuildList(world_, contentDir_, error)) {
        engine::Log::error(error);
        return 1;
    }
    if (world_.buildList().size() > 0)
        world_.loadNow(0);
    else
        engine::Log::error("No scenes in the build list of " + contentDir_);
    long long frames = 0;
    while (!engine::Application::quitRequested()) {
        if (!backend.pollEvents(world_)) break;
        world_.tick(backend.nextFrameStep());
        backend.present(world_);
        ++frames;
        if (options_.frames >= 0 && frames >= options_.frames) break;
    }
    engine::Application::setLinkOpener(nullptr);
    return 0;
}

}  // namespace app
