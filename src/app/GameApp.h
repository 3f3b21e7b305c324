#pragma once
// Sets the process up from the command line (folders, log, stored settings, platform facts, scenes) and runs
// the frame loop on a backend until the game quits.

#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/replay/FrameDriver.h"
#include "platform/engine/app/Backend.h"
#include "platform/engine/app/DataPaths.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PrefsStore.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"

namespace app {

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Folders, log sinks, the settings store and the platform facts; false with a message on failure.
    bool setUp(std::string& error);
    // Runs the automation script of the options on its own headless session; returns the driver's exit code.
    int runScript();
    // The frame loop on the given backend; returns the process exit code.
    int run(engine::Backend& backend);

    // The same loop in three steps, for hosts that drive the frames themselves (a browser calls frame() from
    // its animation callback and never blocks): begin() opens the backend and loads the first scene and gives
    // kRunning, or the exit code when it cannot start; frame() runs one frame, false once the game is over;
    // end() gives the exit code.
    static constexpr int kRunning = -1;
    int begin(engine::Backend& backend);
    bool frame();
    int end();
    long long framesRun() const { return frames_; }

    // Sees each frame of run() (a recorder or a replay); null for none.
    void setFrameDriver(replay::FrameDriver* driver) { frameDriver_ = driver; }
    // Applied to the player's settings store when setUp opens it (a recorder watching it).
    void setStoreWrapper(std::function<std::unique_ptr<engine::PrefsStore>(std::unique_ptr<engine::PrefsStore>)> wrap) {
        wrapStore_ = std::move(wrap);
    }

    engine::World& world() { return world_; }
    const engine::DataPaths& paths() const { return paths_; }
    const std::string& contentDir() const { return contentDir_; }

private:
    int finishWith(int rc);

    Options options_;
    engine::Backend* backend_ = nullptr;
    long long frames_ = 0;
    engine::DataPaths paths_;
    std::string contentDir_;
    engine::World world_;
    std::unique_ptr<engine::StandardSystems> systems_;
    std::shared_ptr<engine::LogSink> terminal_;
    std::shared_ptr<engine::LogSink> file_;
    replay::FrameDriver* frameDriver_ = nullptr;
    std::function<std::unique_ptr<engine::PrefsStore>(std::unique_ptr<engine::PrefsStore>)> wrapStore_;
};

}  // namespace app
