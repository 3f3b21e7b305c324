#pragma once
// The publisher layer's own diagnostic lines. They keep their texts and levels in the log file, but a player's
// terminal shows them only with --verbose: many sit at error level without being errors, and they would bury
// the game's real warnings.

#include <string>
#include <string_view>

#include "platform/engine/log/Log.h"

namespace PlomaraAdSdk::LayerLog {

inline void normal(std::string_view line) { engine::Log::write(engine::LogLevel::Normal, line, engine::LogOrigin::Layer); }
inline void error(std::string_view line) { engine::Log::write(engine::LogLevel::Error, line, engine::LogOrigin::Layer); }

// One line for a request that failed: which address, and the HTTP status line or the transport error.
inline void requestFailed(std::string_view url, std::string_view why) {
    std::string line = "Request failed: ";
    line.append(url).append(": ").append(why);
    error(line);
}

}  // namespace PlomaraAdSdk::LayerLog
