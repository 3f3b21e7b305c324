#pragma once
// The engine's log: whole lines at normal or error level, fanned out to pluggable sinks.
// Exact texts matter (tests compare whole lines), so nothing here decorates the line itself;
// sinks may add their own framing (the terminal sink prefixes error lines, the file sink a time stamp).

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Normal, Error };

// Who wrote a line: the game and engine, or the publisher layer's own diagnostic chatter (many of its lines sit
// at error level without being errors). Sinks that a player reads may leave the layer's lines out.
enum class LogOrigin { Game, Layer };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view line) = 0;
    // Every line arrives here first; a sink that tells origins apart overrides it.
    virtual void writeFrom(LogOrigin, LogLevel level, std::string_view line) { write(level, line); }
};

class Log {
public:
    static void normal(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);
    static void write(LogLevel level, std::string_view line, LogOrigin origin);

    // Text from outside (a message's data, a key) as part of one line: control characters (a line feed would
    // start a forged line) shown as \xHH.
    static std::string oneLine(std::string_view text);

    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void clearSinks();
};

// Keeps every line in memory; tests and the automation driver read it back. Lines may arrive from the push
// service's thread while the main thread reads, so every read hands out a copy taken under the sink's lock.
class CaptureSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void write(LogLevel level, std::string_view line) override;
    std::vector<Line> lines() const { return linesFrom(0); }
    // The lines from index first on (none if there are not that many).
    std::vector<Line> linesFrom(std::size_t first) const;
    std::size_t size() const;
    std::vector<std::string> texts() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

// Standard error; error lines are marked so a player watching the terminal can tell them apart. The publisher
// layer's own lines reach the terminal only when verbose (the log file keeps them all).
class TerminalSink : public LogSink {
public:
    explicit TerminalSink(bool verbose = false) : verbose_(verbose) {}
    void write(LogLevel level, std::string_view line) override;
    void writeFrom(LogOrigin origin, LogLevel level, std::string_view line) override;

private:
    bool verbose_;
};

// Installs a capture sink for the lifetime of the guard (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& sink() { return *sink_; }
    std::vector<std::string> texts() const { return sink_->texts(); }

private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
