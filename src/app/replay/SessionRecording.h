#pragma once
// A recorded session read back from its file (JSON Lines, one object a line, each with a "type"):
//   {"type":"session","version":1,"seed":N,"platform":"desktop","network":"lan|carrier|none","scene":"NAME"}
//   {"type":"setting","key":"K","int":1}    a stored setting as the session first read it ("float", "string";
//                                           "absent":true when it was not there)
//   {"type":"frame","frame":N,"step":S,"events":[...],"axes":{"move":[x,y]},"screen":[w,h]}
//                                           frame N (from 1) ran S real seconds after these events (see
//                                           EventCodec), axis changes and screen size (pixels; given on frame 1
//                                           and when it changes) were made
//   {"type":"hash","frame":N,"hash":"16 hex digits"}   the world after frame N (each whole second of real time)
//   {"type":"end","frames":N,"scene":"NAME","hash":"..."}   the session ended normally
// A recording cut off by a crash holds complete lines up to its last complete frame and no end line; one cut
// inside its last line (a write that failed part way) is read up to that line, which is left out.
// Whole numbers must fit 32 bits where the engine keeps them in an int, and a line may be at most
// kMaxLineBytes long.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/app/Application.h"
#include "platform/engine/input/InputEvent.h"
#include "platform/engine/prefs/PrefsStore.h"

namespace app::replay {

struct RecordedEvent {
    engine::InputEvent event;
    std::string targetPath;  // "" for an event at a screen point
};

struct RecordedFrame {
    long long line = 0;  // where it stands in the file
    double step = 0;
    std::vector<RecordedEvent> events;
    std::vector<std::pair<std::string, engine::Vec2>> axes;
    int screenWidth = 0, screenHeight = 0;  // 0: as the frame before
};

class SessionRecording {
public:
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxLineBytes = 4 * 1024 * 1024;

    // False with a message naming the file and line.
    bool load(const std::string& file, std::string& error);

    std::uint64_t seed = 0;
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
    engine::Reachability network = engine::Reachability::ViaLocalAreaNetwork;
    std::string startScene;
    std::map<std::string, std::optional<engine::PrefValue>> settings;
    std::vector<RecordedFrame> frames;  // frames[0] is frame 1
    std::map<long long, std::string> hashes;  // per-second hashes by frame
    std::string file;         // as given to load
    long long cutLine = 0;    // the line the file ends inside of (0: it ends with a whole line)
    bool ended = false;
    std::string endScene;
    std::string endHash;

    // The line forms shared with the recorder.
    static const char* networkName(engine::Reachability r);
    static nlohmann::ordered_json settingLine(const std::string& key, const std::optional<engine::PrefValue>& value);
    static std::string describe(const std::optional<engine::PrefValue>& value);
};

}  // namespace app::replay
