/*
 * The frame loop and this object take turns: start() hands out the seeded settings store and
 * registers the input filter, beforeFrame() loads one recorded frame into the engine, and
 * afterFrame() counts it and compares the world hash. played_ is both the index of the next frame
 * and the number finished. A frame that beforeFrame() refuses must not reach afterFrame(), or it
 * would be counted as played. report() reads what these left behind.
 */
#include "app/replay/SessionReplayer.h"

#include "app/replay/WatchedPrefsStore.h"
#include "app/replay/WorldHash.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/world/World.h"

namespace app::replay {

// Only a reference is kept, so the recording must outlive this object.
SessionReplayer::SessionReplayer(const SessionRecording& recording) : rec_(recording) {}

SessionReplayer::~SessionReplayer() {
    if (listening_) engine::Input::setListener(nullptr);
}

std::unique_ptr<engine::PrefsStore> SessionReplayer::start() {
    auto memory = std::make_unique<engine::MemoryPrefsStore>();
    // A setting without a value was absent when the recording began; leaving it out keeps it
    // absent for the game too.
    for (const auto& [key, value] : rec_.settings)
        if (value) memory->set(key, *value);
    engine::Input::setListener(this);
    listening_ = true;
    // The callback holds this, so the store must make no write once the replayer is gone.
    return std::make_unique<WatchedPrefsStore>(
        std::move(memory), nullptr,
        [this](const std::string& key, const std::optional<engine::PrefValue>& v) { written_.emplace_back(key, v); });
}

bool SessionReplayer::inputPushed(const engine::InputEvent&) {
    // The recorded events, and what the game's own code queues during a frame; never the window's input.
    return feeding_ || inFrame_;
}

bool SessionReplayer::beforeFrame(engine::World& world, double& step) {
    if (played_ >= static_cast<long long>(rec_.frames.size()) || !error_.empty()) return false;
    const RecordedFrame& f = rec_.frames[static_cast<std::size_t>(played_)];
    if (f.screenWidth > 0) screenW_ = f.screenWidth, screenH_ = f.screenHeight;
    // The recorded screen, before the events: where a point lands depends on it.
    if (screenW_ > 0) engine::Screen::setSize(screenW_, screenH_);
    // inputPushed() lets events through only while this flag or inFrame_ is set, so it must be up
    // before the first push and down again on both ways out.
    feeding_ = true;
    for (const RecordedEvent& r : f.events) {
        engine::InputEvent e = r.event;
        // The path is resolved just before the push, against the world as it stands at this frame.
        if (!r.targetPath.empty()) {
            engine::GameObject* g = world.find(r.targetPath);
            if (!g) {
                error_ = rec_.file + ":" + std::to_string(f.line) + ": frame " + std::to_string(played_ + 1) +
                         ": an event names an unknown object \"" + r.targetPath + "\"";
                feeding_ = false;
                return false;
            }
            e.target = engine::ObjectRef(g);
        }
        engine::Input::push(std::move(e));
    }
    feeding_ = false;
    // axes_ remembers what a frame leaves out: an axis set in frame 3 and missing from frame 4
    // keeps its value.
    for (const auto& [name, v] : f.axes) axes_[name] = v;
    // Every axis as the recording left it, over whatever the window wrote.
    for (const auto& [name, v] : axes_) engine::VirtualAxes::set(name, v);
    step = f.step;
    inFrame_ = true;
    return true;
}

void SessionReplayer::afterFrame(engine::World& world) {
    inFrame_ = false;
    // Raised before the lookup, because the hashes are keyed by frames finished: after the first
    // frame the key is 1.
    ++played_;
    // After one mismatch no later frame is hashed here, so the first one stays.
    if (firstMismatch_ == 0)
        if (auto it = rec_.hashes.find(played_); it != rec_.hashes.end())
            if (WorldHash::hex(WorldHash::of(world)) != it->second) firstMismatch_ = played_;
}

int SessionReplayer::report(engine::World& world, std::ostream& out, std::ostream& err, bool check) const {
    if (!error_.empty()) {
        err << "twinform: bad recording: " << error_ << "\n";
        return 2;
    }
    const std::string hash = WorldHash::hex(WorldHash::of(world));
    out << "Replayed frames: " << played_ << "\n";
    out << "Scene: " << (world.activeScene() ? world.activeScene()->name() : std::string()) << "\n";
    out << "Stored settings written: " << written_.size() << "\n";
    for (const auto& [key, v] : written_) {
        if (key.empty())
            out << "  (every setting deleted)\n";
        else
            out << "  " << key << " = " << SessionRecording::describe(v) << "\n";
    }
    out << "World hash: " << hash << "\n";
    if (rec_.cutLine > 0 && !check)
        err << "twinform: the recording is cut off inside line " << rec_.cutLine << "; its " << rec_.frames.size()
            << " whole frames were replayed\n";
    if (!check) return 0;
    if (rec_.cutLine > 0) {
        err << "twinform: the recording is cut off inside line " << rec_.cutLine << " (after frame "
            << rec_.frames.size() << "): a cut recording replays but cannot be checked\n";
        return 2;
    }
    if (!rec_.ended) {
        err << "twinform: the recording has no end line (cut off after frame " << rec_.frames.size()
            << "): there is no final hash to check against\n";
        return 2;
    }
    // Both are needed: a world that strayed midway and ended alike still fails the check.
    if (hash == rec_.endHash && firstMismatch_ == 0) {
        out << "Check: the replay matches the recording\n";
        return 0;
    }
    out << "Check: the replay differs from the recording: world hash " << hash << ", recorded " << rec_.endHash
        << "\n";
    if (firstMismatch_ > 0)
        out << "Check: the per-second hashes first part at frame " << firstMismatch_ << "\n";
    else
        out << "Check: every per-second hash matches; they part after the last one\n";
    return 1;
}

}  // namespace app::replay
