#pragma once
// Keeps a played session as a recording (see SessionRecording.h for the format): the session line, the stored
// settings as first read, every input event that enters the engine between frames (what the backend fed; what
// game code queues during a frame comes back by itself on replay), the virtual axes the backend changed, each
// frame's real step and a world hash each second. Every frame's lines are flushed when the frame ends, so a
// crash loses at most the frame it happened in.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/replay/FrameDriver.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/prefs/PrefsStore.h"

namespace app::replay {

class SessionRecorder : public FrameDriver, public engine::InputListener {
public:
    SessionRecorder() = default;
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates (truncates) the file; false with a reason.
    bool open(const std::string& file, std::string& error);
    // The session line; starts listening to the input.
    void start(std::uint64_t seed, engine::RuntimePlatform platform, engine::Reachability network,
               const std::string& startScene);
    // The store the session is to use, watched for its first readings.
    std::unique_ptr<engine::PrefsStore> watch(std::unique_ptr<engine::PrefsStore> store);

    bool beforeFrame(engine::World& world, double& step) override;
    void afterFrame(engine::World& world) override;
    bool inputPushed(const engine::InputEvent& e) override;
    // The end line (a normal end of the session); stops listening.
    void finish(engine::World& world);

    // A write failed: the recording holds only the whole frames before it.
    bool failed() const { return failed_; }
    const std::string& failure() const { return reason_; }
    const std::string& file() const { return file_; }

private:
    void writeLine(const nlohmann::ordered_json& j);
    void flush();

    std::FILE* out_ = nullptr;
    std::string file_;
    bool failed_ = false;
    std::string reason_;
    long whole_ = 0;  // bytes of whole lines written
    bool listening_ = false;
    bool inFrame_ = false;
    bool finished_ = false;
    long long frame_ = 0;
    long long lastSecond_ = 0;
    double step_ = 0;
    std::string pending_;               // lines waiting for the end of the frame
    nlohmann::ordered_json queued_ = nlohmann::ordered_json::array();  // events for the next frame
    nlohmann::ordered_json frameEvents_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json frameAxes_ = nlohmann::ordered_json::object();
    std::map<std::string, engine::Vec2, std::less<>> axesAfter_;
    int screenW_ = -1, screenH_ = -1;  // the screen size last recorded
    std::pair<int, int> screenAtStart_;  // as this frame started  // as the last frame left them
};

}  // namespace app::replay
