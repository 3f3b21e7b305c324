// The SQLite settings store: values survive reopening, a killed writer never loses a returned write, an
// unreadable file is moved aside (kept) and replaced, and failed writes are logged and kept in memory.

#include "platform/engine/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log/Log.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Checks SqlitePrefsStore from outside as well as through its own calls: raw bytes, plain SQLite
// connections and child processes provide the damage, the held locks and the sudden deaths. The
// helpers build and inspect files; the tests then cover reopening, killed writers, processes that
// start together, damaged files and failed writes. Closing a store is part of what is tested, so
// the inner blocks and reset calls that end its life must stay ahead of the reopening. Log lines
// are captured and counted, because a line too many is a failure as well.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held, and binary mode keeps the bytes exactly as given.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file with a plain connection of its own (to build foreign or damaged files).
void rawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // Copied before sqlite3_free releases the text. The result is checked after the close, so a
    // failing statement does not leave the connection open.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// Matches by the marker inside the name. A log file moved along with its database carries the same
// marker and would be counted too, so the counts below hold for cases without such a log.
std::vector<fs::path> asideFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
    return out;
}

TEST(SqlitePrefsStore, ValuesOfEveryTypeSurviveReopen) {
    testsupport::TempFolder dir{"sqlprefs"};
    fs::path file = dir.path() / "settings.sqlite3";
    // At 100000 bytes this is larger than the biggest SQLite page (65536), so the value has to be
    // spread over several pages.
    std::string big(100000, 'z');
    {
        SqlitePrefsStore store(file);
        // Without this a store that had fallen back to memory would pass its writes here and fail
        // much later, in the reads after reopening.
        ASSERT_TRUE(store.persistent());
        store.set("int", 123456789);
        store.set("float", 0.3f);
        store.set("string", std::string("text with 'quotes' and \"more\""));
        store.set("big", big);
        store.set("replaced", 1);
        // Changes the type along with the value, so the old int must not survive beside the new
        // string.
        store.set("replaced", std::string("second"));
        store.set("removed", 5);
        store.remove("removed");
    }
    // The first store is destroyed at the end of the block above, so these answers come from the
    // file. Comparing with a PrefValue checks the type as well as the value.
    SqlitePrefsStore again(file);
    EXPECT_EQ(again.get("int"), PrefValue(123456789));
    EXPECT_EQ(again.get("float"), PrefValue(0.3f));
    EXPECT_EQ(again.get("string"), PrefValue(std::string("text with 'quotes' and \"more\"")));
    EXPECT_EQ(again.get("big"), PrefValue(big));
    EXPECT_EQ(again.get("replaced"), PrefValue(std::string("second")));
    EXPECT_FALSE(again.get("removed").has_value());
    EXPECT_EQ(again.unsavedCount(), 0u);
}

TEST(SqlitePrefsStore, EachWriteIsOnDiskWhenItReturns) {
    // A second connection sees the value while the store stays open: it is committed, not only cached.
    testsupport::TempFolder dir{"sqlprefs"};
    fs::path file = dir.path() / "settings.sqlite3";
    SqlitePrefsStore store(file);
    store.set("LevelLock", 6);
    store.set("GameId", std::string("abc"));

    sqlite3* db = nullptr;
    // Opened read-only so that looking at the file cannot change it.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Ties the test to the table layout: a `prefs` table with `key`, `type` and `value`, where the
    // type is stored as text such as "int".
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, "LevelLock", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "int");
    EXPECT_EQ(sqlite3_column_int(st, 1), 6);
    sqlite3_finalize(st);

    // WAL mode is recorded in the database file itself, so a connection that never asked for it
    // still reports "wal".
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

// The child writes key "k<v>" = v and then "last" = v, and reports v through the pipe after both returned.
[[noreturn]] void runWriter(const fs::path& file, int firstValue, int reportFd) {
    // Opened after the fork, as a SQLite connection must not be carried from a parent into its
    // child.
    SqlitePrefsStore store(file);
    // Fails when the previous kill left a file that this open could not use as it stood. _exit
    // ends the child at once, without running destructors or the test framework's own shutdown.
    if (!store.persistent() || !store.movedAsidePath().empty()) _exit(3);
    for (int v = firstValue; v < firstValue + 100000; ++v) {
        // The order matters to the parent: a kill between these two writes leaves "last" one
        // behind the newest key, but v has not been reported yet at that point.
        store.set("k" + std::to_string(v), v);
        store.set("last", v);
        if (store.unsavedCount() != 0) _exit(4);
        // Four bytes are far below the size up to which a pipe write is atomic, so a kill does not
        // leave half a number in the pipe.
        if (::write(reportFd, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) _exit(5);
    }
    _exit(0);
}

TEST(SqlitePrefsStore, EveryReturnedWriteSurvivesSigkill) {
    testsupport::TempFolder dir{"sqlprefs"};
    fs::path file = dir.path() / "settings.sqlite3";
    // The fixed seed repeats the same drawn pauses and counts on each run; the exact moment of a
    // kill still depends on the machine.
    std::mt19937 rng(0x5eed);
    // The extra pause lands a kill anywhere inside the write after the last one seen.
    std::uniform_int_distribution<int> killAfterUs(0, 40000);
    std::uniform_int_distribution<int> killAfterReports(1, 40);
    std::uniform_int_distribution<int> extraPauseUs(0, 3000);
    std::size_t totalReported = 0;
    // Half of the 30 rounds are odd and wait for at least one report before the kill, within their
    // time limit, which is where the minimum of 15 at the end comes from.
    int killedMidStream = 0;

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Keeps the keys of different rounds apart: round 2 starts at 2000000 and can reach
        // 2099999 at most. It also makes "last" grow from round to round.
        int firstValue = round * 1000000;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Does not return, so the child cannot run on into the parent's checks.
            runWriter(file, firstValue, fds[1]);
        }
        ::close(fds[1]);

        // The parent has closed its own write end, so the child holds the last one and read gives
        // 0 once the child is gone.
        std::string bytes;
        char buf[4096];
        bool eof = false;
        // Even rounds kill at a random time from the start, so some kills hit the open; odd rounds kill after a
        // number of reported writes, so a slow start (a loaded machine, the sanitizer build) still leaves kills
        // mid-stream.
        const bool byTime = round % 2 == 0;
        // Even rounds stop after 0 to 40 ms. For odd rounds the 20 seconds are just a limit that
        // keeps a stuck child from hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + (byTime ? std::chrono::microseconds(killAfterUs(rng))
                                                                         : std::chrono::microseconds(20000000));
        // Counted in bytes, because the loop compares it with the raw data: 7 reports are 28
        // bytes. SIZE_MAX switches the limit off for even rounds.
        const std::size_t wanted = byTime ? SIZE_MAX : static_cast<std::size_t>(killAfterReports(rng)) * sizeof(int);
        while (!eof && bytes.size() < wanted && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            // The 10 ms timeout brings the loop back to its deadline check even when the child is
            // silent; an interrupted poll is simply tried again.
            if (::poll(&p, 1, 10) <= 0) continue;
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0)
                eof = true;
            else
                bytes.append(buf, static_cast<std::size_t>(n));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(extraPauseUs(rng)));
        ::kill(pid, SIGKILL);
        // Whatever the child reported before it died counts too.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        // Waits until the child is really gone, so that its file locks are released before the
        // parent opens the same file.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that ended before the signal must have finished its whole stream. The codes 3, 4
        // and 5 from runWriter make the test fail here.
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the writer failed on its own";
        }
        // A kill before the first report does not count, since it may have hit the opening rather
        // than the writing.
        if (WIFSIGNALED(status) && !bytes.empty()) ++killedMidStream;

        std::vector<int> reported(bytes.size() / sizeof(int));
        // Copies the bytes instead of casting the pointer, which avoids alignment trouble. The
        // guard is there because an empty vector may have a null data pointer.
        if (!reported.empty()) std::memcpy(reported.data(), bytes.data(), reported.size() * sizeof(int));
        totalReported += reported.size();

        ScopedLogCapture log;
        // Opens the same file the killed child was using, so recovery is tested on a file that has
        // been through all the earlier rounds as well.
        SqlitePrefsStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.movedAsidePath().empty());
        // The message is built just when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.texts().empty()) << log.texts().front();
        for (int v : reported) {
            auto got = store.get("k" + std::to_string(v));
            ASSERT_TRUE(got.has_value()) << "lost returned write of " << v;
            ASSERT_EQ(*got, PrefValue(v));
        }
        if (!reported.empty()) {
            auto last = store.get("last");
            ASSERT_TRUE(last.has_value());
            // Greater is allowed, because a write can finish without being reported: if the kill
            // comes after 17 was stored but before it was sent, the last report is 16 and "last"
            // holds 17.
            EXPECT_GE(std::get<int>(*last), reported.back());
        }
    }
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    // The rounds must really have killed writers in the middle of their stream.
    EXPECT_GE(killedMidStream, 15);
    EXPECT_GE(totalReported, 100u);
    std::printf("[          ] %zu returned writes checked over 30 kills (%d mid-stream)\n", totalReported,
                killedMidStream);
}

// ---- several processes on one file ----

// Child of the contention tests: waits for the start signal, opens the store and writes keys of its own.
// Exit codes name what went wrong; the log lines go to standard error.
[[noreturn]] void runStarter(const fs::path& file, int index, int keys, int startFd) {
    char go;
    // No byte is ever sent. The read returns 0 when the last write end of the pipe is closed, and
    // it is repeated just when a signal interrupts it.
    while (::read(startFd, &go, 1) < 0 && errno == EINTR) {
    }
    ScopedLogCapture log;
    SqlitePrefsStore store(file);
    // Prints the captured lines before leaving, as they would otherwise vanish with the child and
    // leave the parent with a bare exit code.
    auto complain = [&](int code) {
        for (const auto& line : log.texts()) std::fprintf(stderr, "process %d: %s\n", index, line.c_str());
        _exit(code);
    };
    if (!store.persistent()) complain(3);
    // Key and value both name their writer: process 3 stores 3007 under "p3.k7". With 25 keys per
    // process the values cannot overlap.
    for (int k = 0; k < keys; ++k) store.set("p" + std::to_string(index) + ".k" + std::to_string(k), index * 1000 + k);
    // _exit skips the store's destructor, so a change still waiting after a busy moment has to be
    // saved here or it would be lost with the process.
    if (store.flush() != 0) complain(5);
    // Lines a process may log here: that it moved a damaged file aside, and (on a machine so busy that a write
    // waits over the busy timeout) a write that was saved later.
    bool moved = false;
    for (const auto& line : log.texts()) {
        bool mover = line.find("is unreadable") != std::string::npos && line.find("moved it to") != std::string::npos;
        bool waited = line.starts_with("Stored settings: could not save") &&
                      line.find("(database is locked)") != std::string::npos;
        // Any other line means the process met something it should not have, such as a failed
        // open, even if its values were kept.
        if (!mover && !waited) complain(6);
        moved = moved || mover;
    }
    // Code 7 tells the parent that this process did the moving, so the parent can check how many
    // did.
    _exit(moved ? 7 : 0);
}

struct StartCase {
    const char* name;
    bool damaged;  // the folder holds a damaged settings file instead of none
};
// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class ProcessesStartingTogether : public ::testing::TestWithParam<StartCase> {};

TEST_P(ProcessesStartingTogether, EveryProcessKeepsEveryValueOnTheOneFile) {
    // Two copies of the game, or a game and a script, may open a data folder at the same moment, with no
    // settings file yet or with a damaged one. Each must end up on the one new file with every value it wrote.
    constexpr int kProcesses = 8, kRounds = 10, kKeys = 25;
    int failedRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A new folder per round, so each round repeats the first opening and not a later one.
        testsupport::TempFolder dir{"sqlprefs"};
        fs::path file = dir.path() / "settings.sqlite3";
        // These bytes lack the header of a SQLite database, so the processes all meet a file they
        // cannot read.
        if (GetParam().damaged) writeBytes(file, std::string(8192, 'x'));
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(start[1]);
                // The child closes its copy of the write end just before this. If one child kept
                // it, the others would go on waiting for the end of the pipe.
                runStarter(file, i, kKeys, start[0]);
            }
            children.push_back(pid);
        }
        ::close(start[0]);
        ::close(start[1]);  // every child's read returns now: they all open at once
        bool roundFailed = false;
        int movers = 0;
        for (int i = 0; i < kProcesses; ++i) {
            int status = 0;
            pid_t child = children[static_cast<std::size_t>(i)];
            // Collects all the children before the parent opens the file, so the final check sees
            // finished work.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << "process " << i << " died";
            int code = WEXITSTATUS(status);
            // Moving the damaged file aside is a proper outcome for a process, so 7 is counted and
            // not treated as a failure.
            if (code == 7) ++movers;
            if (code != 0 && code != 7) roundFailed = true;
            EXPECT_TRUE(code == 0 || code == 7)
                << "process " << i << " exited with " << code
                << " (3: not persistent, 5: unsaved values, 6: logged an error)";
        }
        ScopedLogCapture log;
        SqlitePrefsStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(log.texts().empty());
        // Counted rather than checked one by one, so a bad round gives one number out of 200 (8
        // processes with 25 keys) instead of a flood of messages.
        int missing = 0;
        for (int i = 0; i < kProcesses; ++i)
            for (int k = 0; k < kKeys; ++k)
                if (store.get("p" + std::to_string(i) + ".k" + std::to_string(k)) != PrefValue(i * 1000 + k)) ++missing;
        EXPECT_EQ(missing, 0);
        // However many processes find the damage, one move is right. A second aside file would
        // mean that a process had moved the new file away, along with values others had already
        // stored in it.
        const std::size_t expectedAside = GetParam().damaged ? 1u : 0u;
        EXPECT_EQ(asideFiles(dir.path()).size(), expectedAside);
        EXPECT_EQ(movers, static_cast<int>(expectedAside));
        if (missing || asideFiles(dir.path()).size() != expectedAside) roundFailed = true;
        if (roundFailed) ++failedRounds;
    }
    std::printf("[          ] %d processes x %d rounds, %d rounds went wrong\n", kProcesses, kRounds, failedRounds);
}

INSTANTIATE_TEST_SUITE_P(Folder, ProcessesStartingTogether,
                         ::testing::Values(StartCase{"fresh", false}, StartCase{"damaged_file", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- unreadable files ----

struct DamageCase {
    const char* name;
    // Gets a path in an empty folder and must leave a file there that the store refuses to use.
    std::function<void(const fs::path& file)> make;
};

// Writes 300 values of 200 bytes, about 60000 bytes, so that cutting or overwriting the file hits
// real content. The store closes on return, which brings the data from the log into the main file,
// the one that gets damaged.
void makeRealStore(const fs::path& file) {
    SqlitePrefsStore store(file);
    for (int i = 0; i < 300; ++i)
        store.set("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

// The cases run from bytes that are no database at all to sound SQLite files with the wrong
// content. The second kind opens without an error from SQLite, so the store has to check the
// schema, the version and the values itself.
std::vector<DamageCase> damageCases() {
    return {
        {"garbage_bytes",
         [](const fs::path& f) {
             // A fixed seed gives the same junk on each run.
             std::mt19937 rng(7);
             std::string junk(8192, '\0');
             for (auto& c : junk) c = static_cast<char>(rng());
             writeBytes(f, junk);
         }},
        {"text_file", [](const fs::path& f) { writeBytes(f, "LevelLock=5\nCurrentLevel=3\n"); }},
        {"truncated_database",
         [](const fs::path& f) {
             makeRealStore(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"header_kept_pages_overwritten",
         [](const fs::path& f) {
             makeRealStore(f);
             std::string b = readBytes(f);
             // Starts at byte 4096 so that the file header stays intact, then changes bytes 4096,
             // 4103, 4110 and so on. A check of the header alone would accept this file.
             for (std::size_t i = 4096; i < b.size(); i += 7) b[i] = static_cast<char>(0xA5);
             writeBytes(f, b);
         }},
        {"foreign_schema", [](const fs::path& f) { rawExec(f, "CREATE TABLE scores (name TEXT, points INT)"); }},
        {"prefs_table_of_another_shape",
         [](const fs::path& f) { rawExec(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value)"); }},
        {"unknown_schema_version",
         [](const fs::path& f) {
             makeRealStore(f);
             // The tables and values stay as the store wrote them; just the version number
             // differs.
             rawExec(f, "PRAGMA user_version = 9");
         }},
        {"integer_out_of_range",
         [](const fs::path& f) {
             makeRealStore(f);
             // SQLite holds this number without trouble, but it is far above 2147483647, the
             // largest 32-bit int, so it cannot be given back as one.
             rawExec(f, "INSERT INTO prefs VALUES ('huge', 'int', 1099511627776)");
         }},
    };
}

class UnreadableStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(UnreadableStore, IsMovedAsideWithOneErrorLineAndAFreshStoreWorks) {
    testsupport::TempFolder dir{"sqlprefs"};
    fs::path file = dir.path() / "settings.sqlite3";
    GetParam().make(file);
    ASSERT_TRUE(fs::exists(file));
    // Taken before the store opens the file, to prove later that the old content was moved and not
    // altered.
    std::string before = readBytes(file);

    // Starts after the damage is done, so lines logged while building the file are not counted.
    ScopedLogCapture log;
    fs::path aside;
    {
        SqlitePrefsStore store(file);
        // Must stop the test on failure, because the lines below read entry 0.
        ASSERT_EQ(log.texts().size(), 1u);
        EXPECT_EQ(log.sink().lines()[0].level, LogLevel::Error);
        const std::string line = log.texts()[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find("unreadable"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;

        aside = store.movedAsidePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), file.parent_path());
        // rfind with start position 0 returns 0 just when the name begins with this text; whatever
        // follows the marker is left open.
        EXPECT_EQ(aside.filename().string().rfind("settings.sqlite3.corrupt-", 0), 0u) << aside;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
        EXPECT_EQ(readBytes(aside), before) << "the aside file keeps the old bytes";

        EXPECT_TRUE(store.persistent());
        // Several cases held a "key1" before the damage. The fresh store must start empty and not
        // pick up remains of the old file.
        EXPECT_FALSE(store.get("key1").has_value());
        store.set("LevelLock", 3);
    }
    // The first store was closed by the block above, so this opening proves that the replacement
    // is a sound file and is not moved aside in turn.
    SqlitePrefsStore reopened(file);
    EXPECT_EQ(reopened.get("LevelLock"), PrefValue(3));
    EXPECT_TRUE(reopened.movedAsidePath().empty());
    EXPECT_EQ(log.texts().size(), 1u) << "the fresh store opens without complaint";
    EXPECT_EQ(readBytes(aside), before);
    EXPECT_EQ(asideFiles(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, UnreadableStore, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefsStore, LogBesideAnUnreadableFileMovesWithIt) {
    // A leftover log would otherwise be replayed into the fresh file.
    testsupport::TempFolder dir{"sqlprefs"};
    fs::path file = dir.path() / "settings.sqlite3";
    writeBytes(file, "not a database at all, but long enough to have a header........................");
    // SQLite looks for the write-ahead log under the database name with "-wal" added, so this file
    // would belong to the fresh database if it stayed.
    writeBytes(fs::path(file.string() + "-wal"), "stale log");

    ScopedLogCapture log;
    SqlitePrefsStore store(file);
    ASSERT_FALSE(store.movedAsidePath().empty());
    // The log takes the new name of its database plus the same ending, so the two still belong
    // together.
    EXPECT_EQ(readBytes(store.movedAsidePath().string() + "-wal"), "stale log");
    store.set("a", 1);
    EXPECT_EQ(store.get("a"), PrefValue(1));
    EXPECT_EQ(log.texts().size(), 1u);
}

TEST(SqlitePrefsStore, TwoDamagedFilesInOneSecondGetDistinctAsideNames) {
    testsupport::TempFolder dir{"sqlprefs"};
    fs::path file = dir.path() / "settings.sqlite3";
    ScopedLogCapture log;
    writeBytes(file, std::string(5000, 'x'));
    // The store is a temporary that is destroyed at the end of this statement, so the file is
    // closed before it gets overwritten below.
    fs::path first = SqlitePrefsStore(file).movedAsidePath();
    writeBytes(file, std::string(5000, 'y'));
    fs::path second = SqlitePrefsStore(file).movedAsidePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // With a name built from the time in seconds alone, the second move could land on the first
    // file and destroy it; the byte checks below would show that.
    EXPECT_NE(first, second);
    EXPECT_EQ(readBytes(first), std::string(5000, 'x'));
    EXPECT_EQ(readBytes(second), std::string(5000, 'y'));
}

TEST(SqlitePrefsStore, EmptyFileIsANewStoreNotADamagedOne) {
    testsupport::TempFolder dir{"sqlprefs"};
    fs::path file = dir.path() / "settings.sqlite3";
    // SQLite itself takes a file of zero length for a new, empty database, so there is nothing to
    // keep or to report.
    writeBytes(file, "");
    ScopedLogCapture log;
    SqlitePrefsStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_TRUE(log.texts().empty());
    EXPECT_TRUE(asideFiles(dir.path()).empty());
}

TEST(SqlitePrefsStore, MissingFolderKeepsValuesInMemoryWithOneErrorLine) {
    testsupport::TempFolder dir{"sqlprefs"};
    // The missing part is the parent folder, so SQLite cannot create the file. Nothing unreadable
    // exists here, so the message must differ from the one for damage.
    fs::path file = dir.path() / "no-such-folder" / "settings.sqlite3";
    ScopedLogCapture log;
    SqlitePrefsStore store(file);
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_NE(log.texts()[0].find("could not be opened"), std::string::npos) << log.texts()[0];
    store.set("a", 1);
    store.set("b", std::string("two"));
    EXPECT_EQ(store.get("a"), PrefValue(1));
    EXPECT_EQ(store.get("b"), PrefValue(std::string("two")));
    EXPECT_EQ(log.texts().size(), 1u) << "no line per write once the session is known to be memory-only";
    // The store must not create the folder on its own, neither when opening nor on a later write.
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

// ---- failed writes ----

class LockedStore : public ::testing::Test {
protected:
    void SetUp() override {
        file = dir.path() / "settings.sqlite3";
        store = std::make_unique<SqlitePrefsStore>(file, SqlitePrefsStore::Options{0});
        ASSERT_TRUE(store->persistent());
        // Opened second, so the store has already set up the file that this connection will lock.
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    }
    void TearDown() override {
        // Closing this connection first ends a transaction a failed test may have left open, so
        // the store is not blocked when it saves its remaining changes on closing. A null pointer
        // is harmless here if SetUp stopped early.
        sqlite3_close(other);
        store.reset();
    }
    // Another connection takes the write lock, so the store's writes fail with "database is locked".
    void lock() { ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); }
    // The transaction changed nothing, so rolling it back does no more than release the lock.
    void unlock() { ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK); }
    std::unique_ptr<SqlitePrefsStore> reopen() {
        // Destroying the old store first gives it its last chance to save, and the new one then
        // reads what really reached the file. `store` is null from here on.
        store.reset();
        return std::make_unique<SqlitePrefsStore>(file);
    }

    // Declared first and therefore destroyed last, after the store that uses a file inside it.
    testsupport::TempFolder dir{"sqlprefs"};
    fs::path file;
    std::unique_ptr<SqlitePrefsStore> store;
    sqlite3* other = nullptr;
};

TEST_F(LockedStore, FailedWriteLogsOneLineKeepsTheValueAndIsSavedByTheNextWrite) {
    store->set("kept", 1);
    ScopedLogCapture log;
    lock();
    store->set("Coins", 250);
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.sink().lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.texts()[0].find("\"Coins\""), std::string::npos) << log.texts()[0];
    EXPECT_NE(log.texts()[0].find("locked"), std::string::npos) << log.texts()[0];
    // Reads must show the new value at once, although the file does not have it yet.
    EXPECT_EQ(store->get("Coins"), PrefValue(250));
    EXPECT_EQ(store->unsavedCount(), 1u);

    unlock();
    // Writing another key also carries the waiting "Coins" to disk, so no explicit flush is needed
    // once the lock is gone.
    store->set("Gems", 4);
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_EQ(log.texts().size(), 1u);

    auto again = reopen();
    EXPECT_EQ(again->get("Coins"), PrefValue(250));
    EXPECT_EQ(again->get("Gems"), PrefValue(4));
    EXPECT_EQ(again->get("kept"), PrefValue(1));
}

TEST_F(LockedStore, FailedDeleteAndClearAreCarriedOutLater) {
    store->set("a", 1);
    store->set("b", 2);
    store->set("c", 3);
    ScopedLogCapture log;
    lock();
    store->remove("a");
    store->clear();
    EXPECT_EQ(log.texts().size(), 2u);
    EXPECT_FALSE(store->get("b").has_value());
    // Counts keys, not calls: the two calls produced two log lines, but "a", "b" and "c" all still
    // have to disappear from the file.
    EXPECT_EQ(store->unsavedCount(), 3u);
    unlock();
    // The waiting deletions must be carried out without taking this newer key with them, which the
    // reopened store confirms.
    store->set("d", 4);
    EXPECT_EQ(store->unsavedCount(), 0u);

    auto again = reopen();
    EXPECT_FALSE(again->get("a").has_value());
    EXPECT_FALSE(again->get("b").has_value());
    EXPECT_FALSE(again->get("c").has_value());
    EXPECT_EQ(again->get("d"), PrefValue(4));
}

TEST_F(LockedStore, FlushSaysHowManyChangesAreStillUnsaved) {
    store->set("kept", 1);
    ScopedLogCapture log;
    lock();
    store->set("Coins", 250);
    store->remove("kept");
    ASSERT_EQ(log.texts().size(), 2u);
    // Tries again while the lock is still held, so both the set and the delete remain.
    EXPECT_EQ(store->flush(), 2u);
    EXPECT_EQ(log.texts().size(), 2u) << "a flush is quiet: its caller reports";
    unlock();
    EXPECT_EQ(store->flush(), 0u);
    auto again = reopen();
    EXPECT_EQ(again->get("Coins"), PrefValue(250));
    EXPECT_FALSE(again->get("kept").has_value());
}

TEST_F(LockedStore, UnsavedValuesAreWrittenWhenTheStoreCloses) {
    ScopedLogCapture log;
    lock();
    store->set("PrivacyPolicy", 1);
    // No write or flush follows, so saving the value is left to the closing of the store inside
    // reopen().
    unlock();
    auto again = reopen();
    EXPECT_EQ(again->get("PrivacyPolicy"), PrefValue(1));
}

}  // namespace
