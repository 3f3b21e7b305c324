/*
 * Passes log lines to a process-wide list of shared sinks. The shorter calls all funnel into the
 * three-argument write, which enters each sink through writeFrom while holding the list's mutex.
 * That mutex is not recursive, so a sink must not log or add or remove sinks from inside its own
 * write. CaptureSink has a second lock of its own, because its readers do not go through Log.
 */
#include "platform/engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
// The push service's handlers may log from another thread, so the sink list is guarded.
std::mutex& sinkMutex() {
    // Built on first use, so code running during static initialization can already log.
    static std::mutex m;
    return m;
}
std::vector<std::shared_ptr<LogSink>>& sinks() {
    static std::vector<std::shared_ptr<LogSink>> list;
    return list;
}
}  // namespace

void Log::normal(std::string_view line) { write(LogLevel::Normal, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) { write(level, line, LogOrigin::Game); }

void Log::write(LogLevel level, std::string_view line, LogOrigin origin) {
    std::lock_guard lock(sinkMutex());
    for (auto& s : sinks()) s->writeFrom(origin, level, line);
}

std::string Log::oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text intact; a line feed becomes
        // the four characters \x0a.
        if (c < 0x20 || c == 0x7f) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(sinkMutex());
    sinks().push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(sinkMutex());
    auto& list = sinks();
    // Matches by pointer identity; a sink that is not in the list leaves it unchanged.
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void Log::clearSinks() {
    std::lock_guard lock(sinkMutex());
    sinks().clear();
}

void CaptureSink::write(LogLevel level, std::string_view line) {
    Line copy{level, std::string(line)};
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(copy));
}

std::vector<CaptureSink::Line> CaptureSink::linesFrom(std::size_t first) const {
    std::lock_guard lock(mutex_);
    // Passing an earlier size() as first yields just the lines added since, or none.
    if (first >= lines_.size()) return {};
    return std::vector<Line>(lines_.begin() + static_cast<std::ptrdiff_t>(first), lines_.end());
}

std::size_t CaptureSink::size() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

void CaptureSink::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::vector<std::string> CaptureSink::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

void TerminalSink::write(LogLevel level, std::string_view line) {
    // The explicit precision is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "[error] " : "", static_cast<int>(line.size()),
                 line.data());
}

void TerminalSink::writeFrom(LogOrigin origin, LogLevel level, std::string_view line) {
    // The level plays no part here: error lines from the layer are dropped too.
    if (origin == LogOrigin::Layer && !verbose_) return;
    write(level, line);
}

// The guard keeps its own reference, so the captured lines stay readable even if clearSinks() runs
// during its lifetime.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Log::addSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::removeSink(sink_); }

}  // namespace engine
