#pragma once
// Appends each log line to a file, prefixed with a UTC time stamp and the level:
//   2024-05-01T12:34:56.789Z [normal] text
//   2024-05-01T12:34:56.789Z [error] text
// Each line reaches the file with one write, so nothing sits in a buffer when the process dies, and lines
// from several processes sharing the file do not interleave. Line breaks inside a text are written as "\n"
// so that one write stays one line.
//
// The file rotates at a size: a line that would take it past the cap first renames it to "<file>.1" (which
// replaces the one before) and starts a new file, so the log never takes more than about twice the cap.
// Processes sharing the file rotate it once between them (under a lock on the full file), and each moves on to
// the new file with its next line.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/log/Log.h"

namespace engine {

class FileSink : public LogSink {
public:
    static constexpr std::size_t kDefaultMaxBytes = 4 * 1024 * 1024;

    // Opens (creating with mode 0600) or appends to the file; the folder must exist. maxBytes 0: no cap.
    explicit FileSink(const std::filesystem::path& file, std::size_t maxBytes = kDefaultMaxBytes);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    // False when the file could not be opened; the sink then drops lines. error() says why.
    bool isOpen() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

    void write(LogLevel level, std::string_view line) override;

    // The text written for one line, without the trailing line break (exposed for tests).
    static std::string format(LogLevel level, std::string_view line, std::string_view timeStamp);
    static std::string timeStampNow();

private:
    void rotateIfFull(std::size_t adding);

    std::filesystem::path path_;
    std::size_t maxBytes_;
    int fd_ = -1;
    std::string error_;
};

}  // namespace engine
