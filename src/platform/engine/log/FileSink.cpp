#include "platform/engine/log/FileSink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {

FileSink::FileSink(const std::filesystem::path& file, std::size_t maxBytes) : path_(file), maxBytes_(maxBytes) {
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

void FileSink::rotateIfFull(std::size_t adding) {
    struct stat own {};
    if (maxBytes_ == 0 || ::fstat(fd_, &own) != 0) return;
    if (static_cast<std::size_t>(own.st_size) + adding <= maxBytes_) return;
    // Every process writing the full file holds it open: its lock lets one of them rotate, and the others
    // find the name taken by the new file when they get the lock.
    while (::flock(fd_, LOCK_EX) != 0)
        if (errno != EINTR) return;
    struct stat named {};
    const bool stillNamed = ::stat(path_.c_str(), &named) == 0 && named.st_ino == own.st_ino && named.st_dev == own.st_dev;
    bool moveOn = !stillNamed;
    if (stillNamed) {
        const std::string previous = path_.string() + ".1";
        moveOn = ::rename(path_.c_str(), previous.c_str()) == 0;
    }
    ::flock(fd_, LOCK_UN);
    if (!moveOn) return;  // it could not be renamed: go on appending rather than lose lines
    const int fresh = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fresh < 0) return;
    ::close(fd_);
    fd_ = fresh;
}

void FileSink::write(LogLevel level, std::string_view line) {
    if (fd_ < 0) return;
    std::string text = format(level, line, timeStampNow());
    text.push_back('\n');
    rotateIfFull(text.size());
    const char* p = text.data();
    std::size_t left = text.size();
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
