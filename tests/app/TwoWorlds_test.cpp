// Two real worlds side by side in one process, as the application makes them: a driver session playing the
// driver's own scene (physics, UI, a probe reading the input and time facades) and the replay of the README's
// recorded mission, frame by frame in turn. Each keeps to its own world (the replay ends with the world hash it
// has alone, the session's expectations hold), and either may be destroyed first.
//
// The session plays no scene of the game: the game's static fields (its publisher layer's state, the level
// counters) belong to the process, not to a world, so two game sessions in one process meet there by design.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/driver/Session.h"
#include "app/replay/SessionRecording.h"
#include "app/replay/SessionReplayer.h"
#include "app/replay/WorldHash.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/world/World.h"

namespace fs = std::filesystem;

namespace {

const std::string kRecording = std::string(TWINFORM_SOURCE_DIR) + "/docs/screenshots/mission-in-play.jsonl";

// `twinform --replay FILE --headless`, in steps, as the program sets it up.
class Replay {
public:
    explicit Replay(const fs::path& dataDir) : replayer_(recording()), game_(options(dataDir)) {}

    bool begin() {
        std::string error;
        engine::Application::resetQuit();
        EXPECT_TRUE(game_.setUp(error)) << error;
        engine::Prefs::useStore(replayer_.start());
        engine::Application::setInternetReachability(recording().network);
        game_.setFrameDriver(&replayer_);
        return game_.begin(backend_) == app::GameApp::kRunning;
    }
    bool frame() { return game_.frame(); }
    long long frames() const { return replayer_.framesPlayed(); }
    std::string hash() { return app::replay::WorldHash::hex(app::replay::WorldHash::of(game_.world())); }
    engine::World& world() { return game_.world(); }

private:
    static const app::replay::SessionRecording& recording() {
        static const app::replay::SessionRecording rec = [] {
            app::replay::SessionRecording r;
            std::string error;
            EXPECT_TRUE(r.load(kRecording, error)) << error;
            return r;
        }();
        return rec;
    }
    static app::Options options(const fs::path& dataDir) {
        app::Options o;
        o.headless = true;
        o.dataDir = dataDir.string();
        o.contentDir = TWINFORM_SOURCE_CONTENT_DIR;
        o.replay = kRecording;
        o.seed = recording().seed;
        o.platform = recording().platform;
        o.startScene = recording().startScene;
        return o;
    }

    app::replay::SessionReplayer replayer_;  // before the game: the store the game drops last calls into it
    app::GameApp game_;
    engine::HeadlessBackend backend_;
};

std::unique_ptr<driver::Session> driverSession(std::ostream& out) {
    driver::DriverOptions o;
    o.contentDir = std::string(TWINFORM_FIXTURES_DIR) + "/scenes/driver_content";
    return std::make_unique<driver::Session>(out, o);
}

fs::path dataDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tf-two-worlds-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    return d;
}

TEST(TwoWorlds, ADriverSessionBesideAReplayKeepsToItsWorldAndEitherMayDieFirst) {
    std::string alone;
    {
        Replay replay(dataDir("alone"));
        ASSERT_TRUE(replay.begin());
        while (replay.frame()) {
        }
        EXPECT_EQ(replay.frames(), 300);
        alone = replay.hash();
    }
    ASSERT_EQ(engine::World::current(), nullptr);

    for (bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "the session (older) dies first" : "the replay (newer) dies first");
        std::ostringstream out;
        auto session = driverSession(out);  // the older world
        int line = 0;
        ASSERT_TRUE(session->runLine("load DriverMain", ++line)) << out.str();
        auto replay = std::make_unique<Replay>(dataDir(olderFirst ? "older" : "newer"));
        ASSERT_TRUE(replay->begin());
        while (replay->frame()) ASSERT_TRUE(session->runLine("step", ++line)) << out.str();

        EXPECT_EQ(replay->frames(), 300);
        EXPECT_EQ(replay->hash(), alone);
        EXPECT_EQ(replay->world().activeScene()->name(), "GamePlay");
        // The session's frames and scene are its own, read through the facades as its scripts read them.
        ASSERT_TRUE(session->runLine("expect scene == \"DriverMain\"", ++line)) << out.str();
        // The load's own frame, then one beside each replayed frame.
        ASSERT_TRUE(session->runLine("expect value DriverProbe.frames == 301", ++line)) << out.str();
        EXPECT_EQ(session->world().clock().frame, 301);
        EXPECT_EQ(session->finish(), 0) << out.str();

        engine::World* newer = &replay->world();
        engine::World* older = &session->world();
        if (olderFirst) {
            session.reset();
            EXPECT_EQ(engine::World::current(), newer);
            replay.reset();
        } else {
            replay.reset();
            EXPECT_EQ(engine::World::current(), older);
            session.reset();
        }
        EXPECT_EQ(engine::World::current(), nullptr);
    }
}

}  // namespace
