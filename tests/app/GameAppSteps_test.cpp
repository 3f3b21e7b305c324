// The frame loop in steps (begin, frame, end), as a browser page drives it, runs the same game as run(): the same
// frames to the same world.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/GameApp.h"
#include "app/replay/WorldHash.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/random/Random.h"

namespace fs = std::filesystem;

namespace {

// Seed and frame count are fixed, so two games built from these options can differ only in how
// they are driven; `dir` separates their saved data.
app::Options optionsIn(const fs::path& dir) {
    app::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    o.contentDir = TWINFORM_SOURCE_CONTENT_DIR;
    o.startScene = "MainMenu";
    o.frames = 240;
    o.seed = 5;
    o.offline = true;
    return o;
}

struct Outcome {
    int code = -1;
    long long frames = 0;
    std::string hash;
};

// Everything but `drive` is the same for each call, and the data folder is emptied first so no
// earlier save changes the start.
template <typename Drive>
Outcome play(const fs::path& dir, Drive drive) {
    fs::remove_all(dir);
    // The quit state is static and outlives a game, so it is cleared before the next one in this
    // process.
    engine::Application::resetQuit();
    app::GameApp game(optionsIn(dir));
    std::string error;
    // EXPECT, because gtest's ASSERT macros cannot return from a function with a result.
    EXPECT_TRUE(game.setUp(error)) << error;
    engine::HeadlessBackend backend;
    Outcome o;
    o.code = drive(game, backend);
    o.frames = game.framesRun();
    // Hashed here because the world is reached through `game`, which is destroyed on return.
    o.hash = app::replay::WorldHash::hex(app::replay::WorldHash::of(game.world()));
    return o;
}

}  // namespace

TEST(GameAppSteps, BeginFrameEndRunsTheSameGameAsRun) {
    const fs::path base = fs::temp_directory_path() / ("tf-steps-" + std::to_string(::getpid()));
    const Outcome whole = play(base / "run", [](app::GameApp& g, engine::Backend& b) { return g.run(b); });
    int calls = 0;
    const Outcome stepped = play(base / "steps", [&](app::GameApp& g, engine::Backend& b) {
        const int rc = g.begin(b);
        if (rc != app::GameApp::kRunning) return rc;
        while (g.frame()) ++calls;
        EXPECT_FALSE(g.frame());  // over is over
        return g.end();
    });
    EXPECT_EQ(whole.code, 0);
    EXPECT_EQ(stepped.code, 0);
    EXPECT_EQ(whole.frames, 240);
    EXPECT_EQ(stepped.frames, 240);
    // Calls 1 to 240 return true and the 241st returns false without adding to `framesRun()`.
    EXPECT_EQ(calls, 240);
    EXPECT_EQ(stepped.hash, whole.hash);
    fs::remove_all(base);
}

TEST(GameAppSteps, AStartSceneNotInTheBuildListEndsAtBegin) {
    const fs::path dir = fs::temp_directory_path() / ("tf-steps-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    app::Options o = optionsIn(dir);
    o.startScene = "NoSuchScene";
    app::GameApp game(o);
    std::string error;
    // The unknown scene passes `setUp`; only `begin` reports it, with exit code 1.
    ASSERT_TRUE(game.setUp(error)) << error;
    engine::HeadlessBackend backend;
    EXPECT_EQ(game.begin(backend), 1);
    EXPECT_FALSE(game.frame());
    fs::remove_all(dir);
}
