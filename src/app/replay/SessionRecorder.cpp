#include "app/replay/SessionRecorder.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/replay/EventCodec.h"
#include "app/replay/SessionRecording.h"
#include "app/replay/WatchedPrefsStore.h"
#include "app/replay/WorldHash.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/world/World.h"

namespace app::replay {

using json = nlohmann::ordered_json;

SessionRecorder::~SessionRecorder() {
    if (listening_) engine::Input::setListener(nullptr);
    if (out_) std::fclose(out_);
}

bool SessionRecorder::open(const std::string& file, std::string& error) {
    out_ = std::fopen(file.c_str(), "wb");
    if (!out_) {
        error = "cannot write the recording " + file;
        return false;
    }
    file_ = file;
    return true;
}

void SessionRecorder::start(std::uint64_t seed, engine::RuntimePlatform platform, engine::Reachability network,
                            const std::string& startScene) {
    writeLine(json{{"type", "session"},
                   {"version", SessionRecording::kVersion},
                   {"seed", seed},
                   {"platform", platform == engine::RuntimePlatform::Android ? "android" : "desktop"},
                   {"network", SessionRecording::networkName(network)},
                   {"scene", startScene}});
    flush();
    engine::Input::setListener(this);
    listening_ = true;
}

std::unique_ptr<engine::PrefsStore> SessionRecorder::watch(std::unique_ptr<engine::PrefsStore> store) {
    return std::make_unique<WatchedPrefsStore>(
        std::move(store),
        [this](const std::string& key, const std::optional<engine::PrefValue>& v) {
            writeLine(SessionRecording::settingLine(key, v));
            // Read outside a frame (start-up, the backend between frames): keep it now.
            if (!inFrame_) flush();
        },
        nullptr);
}

bool SessionRecorder::inputPushed(const engine::InputEvent& e) {
    // Events queued during a frame come from the game's own code and come back by themselves on replay.
    if (!inFrame_) queued_.push_back(EventCodec::toJson(e));
    return true;
}

bool SessionRecorder::beforeFrame(engine::World&, double& step) {
    frameEvents_ = json::array();
    frameEvents_.swap(queued_);
    frameAxes_ = json::object();
    // The backend writes axes between frames; those that differ from what the last frame left are its input.
    engine::VirtualAxes::forEach([&](std::string_view name, engine::Vec2 v) {
        auto it = axesAfter_.find(name);
        engine::Vec2 before = it == axesAfter_.end() ? engine::Vec2{} : it->second;
        if (v.x != before.x || v.y != before.y) frameAxes_[std::string(name)] = json::array({v.x, v.y});
    });
    screenAtStart_ = {engine::Screen::width(), engine::Screen::height()};
    step_ = step;
    inFrame_ = true;
    return true;
}

void SessionRecorder::afterFrame(engine::World& world) {
    inFrame_ = false;
    ++frame_;
    json j{{"type", "frame"}, {"frame", frame_}, {"step", step_}};
    if (!frameEvents_.empty()) j["events"] = std::move(frameEvents_);
    if (!frameAxes_.empty()) j["axes"] = std::move(frameAxes_);
    // UI layout and what a screen point hits follow the screen's size: a window's size is part of the input.
    if (screenW_ != screenAtStart_.first || screenH_ != screenAtStart_.second || frame_ == 1) {
        screenW_ = screenAtStart_.first;
        screenH_ = screenAtStart_.second;
        j["screen"] = json::array({screenW_, screenH_});
    }
    writeLine(j);
    axesAfter_.clear();
    engine::VirtualAxes::forEach([&](std::string_view name, engine::Vec2 v) { axesAfter_.emplace(std::string(name), v); });
    auto second = static_cast<long long>(std::floor(world.clock().realTime));
    if (second > lastSecond_) {
        lastSecond_ = second;
        writeLine(json{{"type", "hash"}, {"frame", frame_}, {"hash", WorldHash::hex(WorldHash::of(world))}});
    }
    flush();
}

void SessionRecorder::finish(engine::World& world) {
    if (listening_) engine::Input::setListener(nullptr);
    listening_ = false;
    std::string scene = world.activeScene() ? world.activeScene()->name() : std::string();
    writeLine(json{{"type", "end"}, {"frames", frame_}, {"scene", scene}, {"hash", WorldHash::hex(WorldHash::of(world))}});
    flush();
    finished_ = true;
}

void SessionRecorder::writeLine(const json& j) {
    if (finished_) return;  // reads while the game shuts down are no part of the session
    pending_ += j.dump();
    pending_ += '\n';
}

void SessionRecorder::flush() {
    if (!out_ || pending_.empty() || failed_) {
        pending_.clear();
        return;
    }
    // One write a frame: a kill between frames leaves whole lines only.
    errno = 0;
    bool ok = std::fwrite(pending_.data(), 1, pending_.size(), out_) == pending_.size() && std::fflush(out_) == 0;
    pending_.clear();
    if (ok) {
        whole_ = std::ftell(out_);
        return;
    }
    failed_ = true;
    reason_ = errno != 0 ? std::strerror(errno) : "write failed";
    // Cut back to the last whole line, so what was kept still replays.
    if (whole_ >= 0 && ::ftruncate(::fileno(out_), static_cast<off_t>(whole_)) != 0) {
        // Nothing more to do: the replay reads up to the last whole frame anyway.
    }
    engine::Log::error("Cannot write the recording " + file_ + ": the rest of the session is not recorded");
}

}  // namespace app::replay
