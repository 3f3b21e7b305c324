// Log lines reach every sink whole, in order and with their level; the file sink appends stamped lines.

#include "platform/engine/log/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log/FileSink.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

std::vector<std::string> fileLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    // getline drops the line end, and a file that cannot be opened gives an empty list.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(Log, CaptureSinkSeesWholeLinesInOrderWithLevels) {
    ScopedLogCapture log;
    Log::normal("initialized PlayerPrefManager");
    Log::error("  spaced text kept as is  ");
    Log::write(LogLevel::Normal, "");
    Log::error("last");

    const auto& lines = log.sink().lines();
    // The empty text counts as a line too, hence four.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"initialized PlayerPrefManager", "  spaced text kept as is  ", "", "last"}));
    EXPECT_EQ(lines[0].level, LogLevel::Normal);
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_EQ(lines[2].level, LogLevel::Normal);
    EXPECT_EQ(lines[3].level, LogLevel::Error);
}

TEST(Log, EverySinkGetsEveryLineUntilRemoved) {
    auto a = std::make_shared<CaptureSink>();
    auto b = std::make_shared<CaptureSink>();
    Log::addSink(a);
    Log::addSink(b);
    Log::normal("one");
    // From here on only b is registered, so a stops at "one" while b goes on to "two".
    Log::removeSink(a);
    Log::normal("two");
    Log::removeSink(b);
    Log::normal("three");
    EXPECT_EQ(a->texts(), std::vector<std::string>{"one"});
    EXPECT_EQ(b->texts(), (std::vector<std::string>{"one", "two"}));
}

TEST(Log, LinesFromSeveralThreadsArriveWholeAndInEachThreadsOrder) {
    ScopedLogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) Log::normal("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();

    auto texts = log.texts();
    ASSERT_EQ(texts.size(), 2000u);
    std::vector<int> next(4, 0);
    std::regex shape(R"(thread (\d) line (\d+))");
    for (const auto& line : texts) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        int t = std::stoi(m[1]);
        // Each thread has its own counter of the line number due next. Threads may interleave
        // freely, but a lost, repeated or reordered line of one thread breaks the match.
        EXPECT_EQ(std::stoi(m[2]), next[static_cast<std::size_t>(t)]++);
    }
}

TEST(FileSink, FormatsStampLevelAndText) {
    EXPECT_EQ(FileSink::format(LogLevel::Normal, "hello", "2024-05-01T12:00:00.000Z"),
              "2024-05-01T12:00:00.000Z [normal] hello");
    EXPECT_EQ(FileSink::format(LogLevel::Error, "bad thing", "T"), "T [error] bad thing");
    // Line breaks are written as a backslash and a letter, so one log call stays one line in the
    // file.
    EXPECT_EQ(FileSink::format(LogLevel::Normal, "two\nlines\r", "T"), "T [normal] two\\nlines\\r");
    EXPECT_TRUE(std::regex_match(FileSink::timeStampNow(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << FileSink::timeStampNow();
}

TEST(FileSink, AppendsOneStampedLinePerWriteAndKeepsEarlierLines) {
    testsupport::TempFolder dir{"log"};
    fs::path file = dir.path() / "twinform.log";
    {
        std::ofstream(file) << "from an earlier run\n";
    }
    auto sink = std::make_shared<FileSink>(file);
    ASSERT_TRUE(sink->isOpen()) << sink->error();
    Log::addSink(sink);
    Log::normal("first");
    Log::error("second");
    Log::normal("multi\nline");
    // Written straight through: visible before the sink is closed.
    auto lines = fileLines(file);
    Log::removeSink(sink);

    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "from an earlier run");
    const std::string stamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)";
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(stamp + R"( \[normal\] first)"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(stamp + R"( \[error\] second)"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(stamp + R"( \[normal\] multi\\nline)"))) << lines[3];
}

// Each line is "<24-character stamp> [normal] line-NN" (42 bytes with its line feed); a cap of 200 bytes holds
// four of them.
TEST(FileSink, RotatesAtItsSizeKeepingOnePreviousFile) {
    testsupport::TempFolder dir{"log"};
    const fs::path file = dir.path() / "twinform.log";
    const fs::path previous = dir.path() / "twinform.log.1";
    FileSink sink(file, 200);
    ASSERT_TRUE(sink.isOpen()) << sink.error();
    for (int i = 10; i < 23; ++i) sink.write(LogLevel::Normal, "line-" + std::to_string(i));
    // 13 lines, four a file: 10-13 and 14-17 went into files since replaced, 18-21 are the previous file, and
    // the current one holds 22.
    auto current = fileLines(file);
    auto older = fileLines(previous);
    ASSERT_EQ(older.size(), 4u);
    EXPECT_NE(older.front().find("line-18"), std::string::npos) << older.front();
    EXPECT_NE(older.back().find("line-21"), std::string::npos) << older.back();
    ASSERT_EQ(current.size(), 1u);
    EXPECT_NE(current.back().find("line-22"), std::string::npos);
    EXPECT_LE(fs::file_size(file), 200u);
    EXPECT_FALSE(fs::exists(dir.path() / "twinform.log.2"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Two writers on one file (two copies of the game): it rotates once between them, both go on in the new file,
// and no line is lost between the two files.
TEST(FileSink, WritersSharingTheFileRotateItOnce) {
    testsupport::TempFolder dir{"log"};
    const fs::path file = dir.path() / "twinform.log";
    FileSink a(file, 400), b(file, 400);
    for (int i = 0; i < 6; ++i) {
        a.write(LogLevel::Normal, "a" + std::to_string(i));
        b.write(LogLevel::Normal, "b" + std::to_string(i));
    }
    std::vector<std::string> all = fileLines(dir.path() / "twinform.log.1");
    for (auto& l : fileLines(file)) all.push_back(l);
    ASSERT_EQ(all.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(all[2 * i].find("] a" + std::to_string(i)), std::string::npos) << all[2 * i];
        EXPECT_NE(all[2 * i + 1].find("] b" + std::to_string(i)), std::string::npos) << all[2 * i + 1];
    }
    EXPECT_LE(fs::file_size(file), 400u);
    EXPECT_LE(fs::file_size(dir.path() / "twinform.log.1"), 400u);
}

TEST(FileSink, UnopenableFileDropsLinesWithoutFailing) {
    testsupport::TempFolder dir{"log"};
    FileSink sink(dir.path() / "missing-folder" / "twinform.log");
    EXPECT_FALSE(sink.isOpen());
    EXPECT_FALSE(sink.error().empty());
    sink.write(LogLevel::Error, "goes nowhere");
    EXPECT_FALSE(fs::exists(dir.path() / "missing-folder"));
}

}  // namespace

// The push service logs from its own thread while the driver reads the capture on the main thread: every read
// is a copy taken under the sink's lock (the thread sanitizer run checks there is no race).
TEST(Log, TheCaptureIsReadWhileAnotherThreadWrites) {
    engine::ScopedLogCapture log;
    constexpr int kLines = 20000;
    std::thread writer([] {
        for (int i = 0; i < kLines; ++i) engine::Log::normal("line " + std::to_string(i));
    });
    std::size_t seen = 0;
    while (seen < static_cast<std::size_t>(kLines)) {
        const auto fresh = log.sink().linesFrom(seen);
        for (const auto& line : fresh) ASSERT_EQ(line.text, "line " + std::to_string(seen++));
        EXPECT_GE(log.sink().size(), seen);
    }
    writer.join();
    EXPECT_EQ(log.sink().lines().size(), static_cast<std::size_t>(kLines));
    EXPECT_EQ(log.texts().back(), "line " + std::to_string(kLines - 1));
}
