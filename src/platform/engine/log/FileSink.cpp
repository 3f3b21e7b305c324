/*
 * Opens the file once and writes each log line as a single block of time stamp, level, escaped
 * text and line break.
 */
#include "platform/engine/log/FileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {

FileSink::FileSink(const std::filesystem::path& file) : path_(file) {
    // O_APPEND puts each write at the current end of the file, even when other processes write to
    // it too. O_CLOEXEC keeps the descriptor out of programs started with exec.
    fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) error_ = std::strerror(errno);
}

FileSink::~FileSink() {
    if (fd_ >= 0) ::close(fd_);
}

std::string FileSink::timeStampNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    gmtime_r(&ts.tv_sec, &tm);
    char buf[40];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    // Nanoseconds are cut, not rounded, to milliseconds: 789999999 gives .789.
    std::snprintf(buf + n, sizeof buf - n, ".%03ldZ", ts.tv_nsec / 1000000);
    return buf;
}

std::string FileSink::format(LogLevel level, std::string_view line, std::string_view timeStamp) {
    std::string out;
    out.reserve(timeStamp.size() + line.size() + 12);
    out.append(timeStamp);
    out.append(level == LogLevel::Error ? " [error] " : " [normal] ");
    for (char c : line) {
        if (c == '\n')
            out.append("\\n");
        else if (c == '\r')
            out.append("\\r");
        else
            out.push_back(c);
    }
    return out;
}

void FileSink::write(LogLevel level, std::string_view line) {
    if (fd_ < 0) return;
    std::string text = format(level, line, timeStampNow());
    // Added to the same buffer, so text and line break go out in one call.
    text.push_back('\n');
    const char* p = text.data();
    std::size_t left = text.size();
    // write() may accept only part of the data; the loop goes on from there.
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // disk full or similar: the log must never stop the game
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace engine
