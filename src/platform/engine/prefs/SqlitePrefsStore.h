#pragma once
// The desktop's persistent settings store: one SQLite database file, one row per key with its type.
//
// Durability: the database runs in WAL mode with synchronous=FULL and every write is its own committed
// transaction, so a write that has returned survives a killed process and a power loss. WAL was chosen over
// a rollback journal because a commit then costs one sync of the log instead of syncs of journal, database and
// folder, and a crash needs no rollback of a half-written database page.
//
// Reads come from an in-memory copy that is loaded at open; writes go to the file first, then to the copy.
//
// Faults never stop the game:
// - An existing file that is not a settings database we can read (not a database, damaged, failing the
//   integrity check, or holding another schema) is renamed to "<name>.corrupt-<UTC time>" (kept, never
//   deleted), one error line is logged, and a fresh store is started in its place.
// - If the file cannot be opened at all (access rights, I/O error, locked by another process past the busy
//   timeout), an error line is logged, the file is left alone, and this session's values live in memory only.
// - A write that SQLite rejects logs an error line; the value stays in memory and is written again with the
//   next write that succeeds, or by flush(). unsavedCount() says how many changes have not reached the file,
//   so the program can say at exit what was lost (Prefs::saveBeforeExit).
//
// Several processes may use one file (two copies of the game, a game and a script). Opening is safe among
// them: the table is created only by the process that finds it absent under the write lock, the checks read
// one consistent state of the file, an open that meets another process's lock waits and tries again until the
// busy timeout has passed, and a damaged file is moved aside only if it is still the one that was judged.
//
// One thread at a time (the game's main thread).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/engine/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore : public PrefsStore {
public:
    struct Options {
        // How long a write (and the open) waits for another connection's lock before it counts as failed.
        int busyTimeoutMs = 2000;
    };

    explicit SqlitePrefsStore(const std::filesystem::path& file);
    SqlitePrefsStore(const std::filesystem::path& file, Options options);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<PrefValue> get(const std::string& key) const override;
    void set(const std::string& key, const PrefValue& value) override;
    void remove(const std::string& key) override;
    void clear() override;

    // The database file (made absolute).
    const std::filesystem::path& path() const { return path_; }
    // False when the file could not be opened or created: values then live in memory for this session only.
    bool persistent() const { return db_ != nullptr; }
    // Where an unreadable file found at open was moved to; empty when none was.
    const std::filesystem::path& movedAsidePath() const { return movedAside_; }
    // Keys whose latest change has not reached the file (a write failed, or the store is not persistent).
    std::size_t unsavedCount() const override { return unsaved_.size(); }
    // Tries once more, without logging, to write every unsaved change; returns how many are still unsaved.
    std::size_t flush() override;

    // Table layout, exactly as stored in the file; a file with any other schema counts as unreadable.
    static constexpr const char* kSchema =
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, "
        "CHECK ((type = 'int' AND typeof(value) = 'integer') OR "
        "(type = 'float' AND typeof(value) IN ('real', 'null')) OR "
        "(type = 'string' AND typeof(value) = 'text'))) WITHOUT ROWID";
    static constexpr int kSchemaVersion = 1;

private:
    // Busy: another connection holds a lock we need; worth another try.
    enum class OpenResult { Ok, Unreadable, Failed, Busy };
    enum class MoveResult { Moved, Changed, Failed };
    struct FileIdentity {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    static FileIdentity identityOf(const std::filesystem::path& p);

    void open();
    OpenResult tryOpen(std::string& reason);
    OpenResult readAndCheck(bool& fresh, std::string& reason);
    OpenResult useDurableJournal(std::string& reason);
    OpenResult createIfAbsent(bool& created, std::string& reason);
    OpenResult prepareStatements(std::string& reason);
    // Closes the connection and classifies the SQLite result code, with its message as the reason.
    OpenResult failWith(int rc, std::string& reason);
    void closeDb();
    // Changed: the file is no longer the one tryOpen judged.
    MoveResult moveAside(std::string& error);

    // Writes one key's current in-memory state (value or absence) to the file; false on failure.
    bool persistKey(const std::string& key, const PrefValue* value, bool logFailure);
    bool persistClear(bool logFailure);
    void flushUnsaved();

    std::filesystem::path path_;
    Options options_;
    std::filesystem::path movedAside_;
    FileIdentity judged_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::unordered_map<std::string, PrefValue> cache_;
    std::set<std::string> unsaved_;
    bool flushFailed_ = false;  // flush() left changes unsaved and nothing changed since
};

}  // namespace engine
