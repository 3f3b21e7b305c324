/*
 * Appends each event as a timestamped line to the configured file, then adds it to the in-memory
 * AnalyticsLog. Without a file set, only the log is fed. One mutex covers the path and the append,
 * so events from several threads do not mix within a line.
 */
#include "platform/services/analytics/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "platform/services/analytics/AnalyticsLog.h"

namespace services {

namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path file;
};
State& state() {
    static State s;
    return s;
}

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    // The reentrant form fills a local struct instead of the C library's shared one.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// One event a line, whatever its name holds.
std::string oneLine(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        // The backslash is escaped too, so a name holding a real line break stays distinct from
        // one holding the two characters \n.
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

}  // namespace

void Analytics::logEvent(const std::string& name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.file.empty()) {
        std::ofstream out(s.file, std::ios::app | std::ios::binary);
        if (out) out << utcNow() << '\t' << oneLine(name) << '\n';
        // Flushing before the check brings buffered write errors to light here; a failed open is
        // caught by the same test.
        out.flush();
        if (!out) {
            // Saved first, because building the message could overwrite errno.
            const int err = errno;
            throw std::runtime_error("cannot append to " + s.file.string() + ": " + std::strerror(err));
        }
    }
    // Reached only after the append succeeded, so an event whose write threw is missing from the
    // log as well.
    AnalyticsLog::record(name);
}

void Analytics::setEventsFile(std::filesystem::path file) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.file = std::move(file);
}

std::filesystem::path Analytics::eventsFile() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.file;
}

}  // namespace services
