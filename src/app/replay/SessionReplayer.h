#pragma once
// Plays a recording back through the game's frame loop: each frame gets its recorded events and axis values
// and its recorded real step; the backend's own input is kept out. The stored settings are an in-memory store
// seeded with the recording's starting settings, so the player's own are never touched. At the end it reports
// the scene, the settings written and the world hash, and compares the hashes with the recorded ones.

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/replay/FrameDriver.h"
#include "app/replay/SessionRecording.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/prefs/PrefsStore.h"

namespace app::replay {

class SessionReplayer : public FrameDriver, public engine::InputListener {
public:
    explicit SessionReplayer(const SessionRecording& recording);
    ~SessionReplayer() override;
    SessionReplayer(const SessionReplayer&) = delete;
    SessionReplayer& operator=(const SessionReplayer&) = delete;

    // The seeded store (install with Prefs::useStore); starts keeping the backend's input out.
    std::unique_ptr<engine::PrefsStore> start();

    bool beforeFrame(engine::World& world, double& step) override;
    void afterFrame(engine::World& world) override;
    bool inputPushed(const engine::InputEvent& e) override;

    // A bad recording met while playing (an event naming an object that is not there); empty if none.
    const std::string& error() const { return error_; }
    long long framesPlayed() const { return played_; }
    // Prints the outcome; with check, the comparison. Returns the exit code: 0, 1 (differs), 2 (nothing to
    // compare with, or a bad recording).
    int report(engine::World& world, std::ostream& out, std::ostream& err, bool check) const;

private:
    const SessionRecording& rec_;
    std::map<std::string, engine::Vec2, std::less<>> axes_;
    std::vector<std::pair<std::string, std::optional<engine::PrefValue>>> written_;
    int screenW_ = 0, screenH_ = 0;
    long long played_ = 0;
    long long firstMismatch_ = 0;  // the first frame whose per-second hash differs (0: none)
    bool feeding_ = false;
    bool inFrame_ = false;
    bool listening_ = false;
    std::string error_;
};

}  // namespace app::replay
