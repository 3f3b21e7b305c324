#include "platform/engine/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/log/Log.h"

namespace engine {

namespace {

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kClear = "DELETE FROM prefs";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string columnText(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    if (!p) return {};
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
}

// Damaged or foreign content, as opposed to a file we merely cannot reach right now.
bool isContentError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// Another connection holds a lock we need; it lets go soon.
bool isLockError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

std::string errorText(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    return msg ? std::string(msg) : std::string(sqlite3_errstr(rc));
}

// SQLite's integrity report spans lines; a log entry must not.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (space) {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

SqlitePrefsStore::FileIdentity SqlitePrefsStore::identityOf(const std::filesystem::path& p) {
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0) return {};
    return {true, static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

namespace {

bool pathExists(const std::filesystem::path& p) {
    struct stat st{};
    return ::lstat(p.c_str(), &st) == 0;
}

// Makes renames and newly created files in the folder survive a power loss.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// An exclusive lock on a folder among the processes that take it (best effort: without it, nothing waits).
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder) {
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// An absent or empty file is a new store; anything else must start with SQLite's header.
bool looksLikeDatabase(const std::filesystem::path& file, std::string& reason) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;  // absent, or not ours to judge: SQLite reports what it finds
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char header[100];
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof header)) {
        ssize_t n = ::read(fd, header + got, sizeof header - static_cast<std::size_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    if (got == 0) return true;
    if (got < static_cast<ssize_t>(sizeof header)) {
        reason = "file too short to be a database";
        return false;
    }
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        reason = "file is not a database";
        return false;
    }
    return true;
}

const char* typeTag(const PrefValue& v) {
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(const std::filesystem::path& file) : SqlitePrefsStore(file, Options{}) {}

SqlitePrefsStore::SqlitePrefsStore(const std::filesystem::path& file, Options options) : options_(options) {
    // Absolute, so the name can never be taken for an SQLite URI and later folder changes do not matter.
    std::error_code ec;
    path_ = std::filesystem::absolute(file, ec);
    if (ec) path_ = file;
    open();
}

SqlitePrefsStore::~SqlitePrefsStore() {
    // A last quiet attempt (the log may already be gone at process exit), unless the owner's own last attempt
    // has just failed: another wait on the same lock would only delay the exit.
    if (db_ && !unsaved_.empty() && !flushFailed_) flushUnsaved();
    closeDb();
}

std::optional<PrefValue> SqlitePrefsStore::get(const std::string& key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void SqlitePrefsStore::set(const std::string& key, const PrefValue& value) {
    flushFailed_ = false;
    bool saved = persistKey(key, &value, true);
    cache_.insert_or_assign(key, value);
    if (saved) {
        unsaved_.erase(key);
        flushUnsaved();
    } else {
        unsaved_.insert(key);
    }
}

void SqlitePrefsStore::remove(const std::string& key) {
    flushFailed_ = false;
    bool saved = persistKey(key, nullptr, true);
    cache_.erase(key);
    if (saved) {
        unsaved_.erase(key);
        flushUnsaved();
    } else {
        unsaved_.insert(key);
    }
}

void SqlitePrefsStore::clear() {
    flushFailed_ = false;
    bool saved = persistClear(true);
    if (saved) {
        unsaved_.clear();
    } else {
        // The file may still hold any of these; each is now an unsaved deletion.
        for (auto& [key, value] : cache_) unsaved_.insert(key);
    }
    cache_.clear();
}

void SqlitePrefsStore::open() {
    using Clock = std::chrono::steady_clock;
    // Other processes opening, creating or writing the same file hold its locks only briefly, and some of
    // SQLite's lock steps (the switch to the write-ahead log) do not wait on their own: an open that meets a
    // lock is tried again until the busy timeout has passed, rather than leaving the session without its file.
    // A damaged file moved aside (by us or another process) starts the wait afresh: the new file is another
    // file, and the time spent on the old one says nothing of how long its creation may wait.
    const auto wait = std::chrono::milliseconds(std::max(options_.busyTimeoutMs, 0));
    auto deadline = Clock::now() + wait;
    constexpr int kMaxAttempts = 10000;
    bool movedAside = false;
    for (int attempt = 1;; ++attempt) {
        std::string reason;
        OpenResult result = tryOpen(reason);
        if (result == OpenResult::Ok) return;
        if (result == OpenResult::Busy && Clock::now() < deadline && attempt < kMaxAttempts) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(attempt, 10)));
            continue;
        }
        reason = oneLine(reason);

        if (result == OpenResult::Unreadable && !movedAside) {
            std::string moveError;
            MoveResult moved = moveAside(moveError);
            // Another process moved or replaced the file since we looked at it: look at what is there now.
            if (moved == MoveResult::Changed && attempt < kMaxAttempts) {
                deadline = Clock::now() + wait;
                continue;
            }
            if (moved != MoveResult::Moved) {
                Log::error(fmt::format("Stored settings file \"{}\" is unreadable ({}) and could not be moved aside "
                                       "({}); settings are kept in memory for this session",
                                       path_.string(), reason,
                                       moved == MoveResult::Changed ? "it keeps changing" : moveError));
                return;
            }
            Log::error(fmt::format(
                "Stored settings file \"{}\" is unreadable ({}); moved it to \"{}\" and started a fresh one",
                path_.string(), reason, movedAside_.string()));
            movedAside = true;
            deadline = Clock::now() + wait;
            continue;
        }
        Log::error(fmt::format("Stored settings file \"{}\" could not be {} ({}); settings are kept in memory for "
                               "this session",
                               path_.string(), movedAside ? "created" : "opened", reason));
        return;
    }
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::failWith(int rc, std::string& reason) {
    reason = errorText(db_, rc);
    closeDb();
    cache_.clear();
    if (isContentError(rc)) return OpenResult::Unreadable;
    return isLockError(rc) ? OpenResult::Busy : OpenResult::Failed;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::tryOpen(std::string& reason) {
    closeDb();
    cache_.clear();

    // What a move aside may rename: the file judged here, not one another process put in its place later.
    judged_ = identityOf(path_);
    // Checked before SQLite sees the file: given something that is not a database, SQLite may still reset
    // a log file beside it, and the aside copy must keep every byte as it was.
    if (!looksLikeDatabase(path_, reason)) return OpenResult::Unreadable;

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return failWith(rc, reason);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);

    // A new file gets its table from whichever process takes the write lock first; the others find that table
    // when they look again, so a second pass reads a store another process has just made.
    for (int pass = 0; pass < 2; ++pass) {
        bool fresh = false;
        OpenResult result = readAndCheck(fresh, reason);
        if (result != OpenResult::Ok) return result;
        if (pass == 0 && (result = useDurableJournal(reason)) != OpenResult::Ok) return result;
        if (!fresh) return prepareStatements(reason);
        bool created = false;
        if ((result = createIfAbsent(created, reason)) != OpenResult::Ok) return result;
        if (created) return prepareStatements(reason);
    }
    reason = "the settings table changed while it was being opened";
    closeDb();
    return OpenResult::Busy;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::readAndCheck(bool& fresh, std::string& reason) {
    // Everything here only reads, so a damaged file is moved aside unchanged; and it is one read transaction,
    // so a process creating or changing the file meanwhile cannot show us half of its work (no table yet,
    // then its version).
    int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, reason);
    {
        // Schema: nothing (a new file) or exactly our one table.
        Statement schema;
        rc = schema.prepare(db_, "SELECT type, name, sql FROM sqlite_master");
        if (rc != SQLITE_OK) return failWith(rc, reason);
        int rows = 0;
        bool ours = false;
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            ++rows;
            ours = columnText(schema.get(), 0) == "table" && columnText(schema.get(), 1) == "prefs" &&
                   columnText(schema.get(), 2) == kSchema;
        }
        if (rc != SQLITE_DONE) return failWith(rc, reason);
        if (rows > 1 || (rows == 1 && !ours)) {
            reason = "unexpected schema";
            closeDb();
            return OpenResult::Unreadable;
        }
        fresh = rows == 0;
    }
    {
        Statement version;
        rc = version.prepare(db_, "PRAGMA user_version");
        if (rc != SQLITE_OK) return failWith(rc, reason);
        rc = sqlite3_step(version.get());
        if (rc != SQLITE_ROW) return failWith(rc, reason);
        int v = sqlite3_column_int(version.get(), 0);
        if (v != (fresh ? 0 : kSchemaVersion)) {
            reason = fmt::format("unexpected schema version {}", v);
            closeDb();
            return OpenResult::Unreadable;
        }
    }
    {
        Statement check;
        rc = check.prepare(db_, "PRAGMA integrity_check(1)");
        if (rc != SQLITE_OK) return failWith(rc, reason);
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failWith(rc, reason);
        std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") {
            reason = "integrity check: " + verdict;
            closeDb();
            return OpenResult::Unreadable;
        }
    }
    if (!fresh) {
        Statement rowsStmt;
        rc = rowsStmt.prepare(db_, "SELECT key, type, value FROM prefs");
        if (rc != SQLITE_OK) return failWith(rc, reason);
        std::unordered_map<std::string, PrefValue> loaded;
        while ((rc = sqlite3_step(rowsStmt.get())) == SQLITE_ROW) {
            sqlite3_stmt* st = rowsStmt.get();
            std::string key = columnText(st, 0);
            std::string type = columnText(st, 1);
            int storage = sqlite3_column_type(st, 2);
            if (type == "int" && storage == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                if (v < INT_MIN || v > INT_MAX) {
                    reason = fmt::format("integer out of range for key \"{}\"", key);
                    closeDb();
                    return OpenResult::Unreadable;
                }
                loaded.insert_or_assign(std::move(key), PrefValue{static_cast<int>(v)});
            } else if (type == "float" && storage == SQLITE_FLOAT) {
                loaded.insert_or_assign(std::move(key), PrefValue{static_cast<float>(sqlite3_column_double(st, 2))});
            } else if (type == "float" && storage == SQLITE_NULL) {
                // SQLite stores NaN as NULL.
                loaded.insert_or_assign(std::move(key), PrefValue{std::numeric_limits<float>::quiet_NaN()});
            } else if (type == "string" && storage == SQLITE_TEXT) {
                loaded.insert_or_assign(std::move(key), PrefValue{columnText(st, 2)});
            } else {
                reason = fmt::format("bad value for key \"{}\"", key);
                closeDb();
                return OpenResult::Unreadable;
            }
        }
        if (rc != SQLITE_DONE) return failWith(rc, reason);
        cache_ = std::move(loaded);
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, reason);
    return OpenResult::Ok;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::useDurableJournal(std::string& reason) {
    // WAL with full syncs: each commit is one synced append to the log. Where WAL cannot work (no shared
    // memory on the file system) the rollback journal with full syncs is just as durable, only slower.
    {
        Statement mode;
        int rc = mode.prepare(db_, "PRAGMA journal_mode = WAL");
        if (rc != SQLITE_OK) return failWith(rc, reason);
        rc = sqlite3_step(mode.get());
        if (rc != SQLITE_ROW) return failWith(rc, reason);
        if (columnText(mode.get(), 0) != "wal") {
            Statement fallback;
            rc = fallback.prepare(db_, "PRAGMA journal_mode = DELETE");
            if (rc != SQLITE_OK) return failWith(rc, reason);
            rc = sqlite3_step(fallback.get());
            if (rc != SQLITE_ROW) return failWith(rc, reason);
        }
    }
    int rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, reason);
    return OpenResult::Ok;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::createIfAbsent(bool& created, std::string& reason) {
    created = false;
    // Looked at again under the write lock: the table is made only if no other process has made it meanwhile,
    // with its version in the same transaction, so a kill in between cannot leave a half-made store.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, reason);
    int objects = 0;
    {
        Statement count;
        rc = count.prepare(db_, "SELECT count(*) FROM sqlite_master");
        if (rc == SQLITE_OK) rc = sqlite3_step(count.get());
        if (rc != SQLITE_ROW) return failWith(rc, reason);
        objects = sqlite3_column_int(count.get(), 0);
    }
    if (objects > 0) {
        rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failWith(rc, reason);
        return OpenResult::Ok;
    }
    std::string create = fmt::format("{}; PRAGMA user_version = {}; COMMIT", kSchema, kSchemaVersion);
    rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = errorText(db_, rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        OpenResult result = failWith(rc, reason);
        reason = why;
        return result;
    }
    created = true;
    return OpenResult::Ok;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::prepareStatements(std::string& reason) {
    int rc = SQLITE_OK;
    if ((rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &delete_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, kClear, -1, SQLITE_PREPARE_PERSISTENT, &clear_, nullptr)) != SQLITE_OK) {
        return failWith(rc, reason);
    }
    return OpenResult::Ok;
}

void SqlitePrefsStore::closeDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(clear_);
    upsert_ = delete_ = clear_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefsStore::MoveResult SqlitePrefsStore::moveAside(std::string& error) {
    closeDb();
    // Two processes may find the same damaged file: the one that comes second must not move away the fresh
    // store the first has put in its place. Moves are made one at a time (a lock on the folder), each only if
    // the file is still the one that was judged.
    FolderLock lock(path_.parent_path());
    if (identityOf(path_) != judged_) return MoveResult::Changed;
    std::string base = path_.string() + ".corrupt-" + utcStamp();
    std::string target = base;
    for (int n = 2; pathExists(target) || pathExists(target + "-wal"); ++n) target = fmt::format("{}-{}", base, n);

    // A log left beside the fresh file would be replayed into it, so the companions move too, and before the
    // file itself: once it is gone another process may create the fresh store at once, and what lies beside the
    // name then is that store's own log, which must stay where it is.
    for (const char* suffix : kCompanions) {
        std::string from = path_.string() + suffix;
        if (!pathExists(from)) continue;
        if (::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            error = fmt::format("{}: {}", from, std::strerror(errno));
            syncFolder(path_.parent_path());
            return MoveResult::Failed;
        }
    }
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        if (errno == ENOENT) return MoveResult::Changed;
        error = std::strerror(errno);
        return MoveResult::Failed;
    }
    syncFolder(path_.parent_path());
    movedAside_ = target;
    return MoveResult::Moved;
}

bool SqlitePrefsStore::persistKey(const std::string& key, const PrefValue* value, bool logFailure) {
    if (!db_) return false;
    sqlite3_stmt* st = value ? upsert_ : delete_;
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value) {
        sqlite3_bind_text(st, 2, typeTag(*value), -1, SQLITE_STATIC);
        if (auto* i = std::get_if<int>(value)) {
            sqlite3_bind_int(st, 3, *i);
        } else if (auto* f = std::get_if<float>(value)) {
            if (std::isnan(*f))
                sqlite3_bind_null(st, 3);
            else
                sqlite3_bind_double(st, 3, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(*value);
            sqlite3_bind_text64(st, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    int rc = sqlite3_step(st);
    std::string why = rc == SQLITE_DONE ? std::string() : errorText(db_, rc);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    if (logFailure) {
        why = oneLine(why);
        Log::error(fmt::format("Stored settings: could not {} \"{}\" in \"{}\" ({}); the change is kept in memory",
                               value ? "save" : "delete", key, path_.string(), why));
    }
    return false;
}

bool SqlitePrefsStore::persistClear(bool logFailure) {
    if (!db_) return false;
    int rc = sqlite3_step(clear_);
    std::string why = rc == SQLITE_DONE ? std::string() : errorText(db_, rc);
    sqlite3_reset(clear_);
    if (rc == SQLITE_DONE) return true;
    if (logFailure) {
        why = oneLine(why);
        Log::error(fmt::format("Stored settings: could not delete all keys in \"{}\" ({}); the change is kept in "
                               "memory",
                               path_.string(), why));
    }
    return false;
}

std::size_t SqlitePrefsStore::flush() {
    flushUnsaved();
    flushFailed_ = !unsaved_.empty();
    return unsaved_.size();
}

void SqlitePrefsStore::flushUnsaved() {
    if (!db_) return;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        auto cached = cache_.find(*it);
        if (!persistKey(*it, cached == cache_.end() ? nullptr : &cached->second, false)) return;
        it = unsaved_.erase(it);
    }
}

}  // namespace engine
