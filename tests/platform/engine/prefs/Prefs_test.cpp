// The absent/mismatch rules of the stored settings, the same table of cases on the in-memory and the
// SQLite store, and for the SQLite store the same answers again after reopening the file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Runs one set of reads, writes and deletions through the Prefs facade over two interchangeable
// stores. A StoreKind knows how to open its store for a given folder, and PrefsRules runs once per
// kind; a persistent kind is also closed, opened again on the same folder and asked the same
// questions. The installed store is state shared by the whole process, so the tests install their
// own first and pass null at the end to go back to the default. Two plain tests cover that default
// and the count of values that could not be saved.
struct StoreKind {
    const char* name;
    // Decides whether a test runs its reopening half. A new in-memory store starts empty, so
    // asking it again would prove nothing.
    bool persistent;
    // Called a second time with the same folder to reopen a store: Sqlite finds its file there,
    // while the Memory kind ignores the folder.
    std::function<std::unique_ptr<PrefsStore>(const fs::path& folder)> open;
};

// Supplies the parameters of PrefsRules. The names end up in the test names, so they must be
// unique and fit GoogleTest's rule for parameter names.
std::vector<StoreKind> storeKinds() {
    return {
        {"Memory", false, [](const fs::path&) { return std::make_unique<MemoryPrefsStore>(); }},
        {"Sqlite", true,
         [](const fs::path& folder) { return std::make_unique<SqlitePrefsStore>(folder / "settings.sqlite3"); }},
    };
}

// What one read through the facade should give. The kind of `fallback` picks the getter; with
// `defaultFallback` the getter is called without a fallback (and `fallback` only names the type).
struct ReadCase {
    const char* name;
    // Empty for a key that was never written. With several entries the last one must win, even
    // when an earlier one had another type.
    std::vector<PrefValue> writes;  // written to key "k" in order
    PrefValue fallback;
    bool defaultFallback;
    PrefValue expected;
    // The expected hasKey answer, kept apart from `expected` because a value of the wrong type is
    // present although the read gives the fallback.
    bool present;
};

// Holds a quote and a whole SQL statement. A store that pasted values into its SQL text could not
// bring this back unchanged.
const std::string kInjection = "x'); DROP TABLE prefs; --";

// The rule behind the mismatch rows is that nothing is converted: 5 read as a float gives 0.0f,
// not 5.0f, and "12" read as an int gives 0, not 12. hasKey still answers true there, because the
// key exists with another type.
std::vector<ReadCase> readCases() {
    using S = std::string;
    // Some rows need their exact form. The explicit length 3 keeps the NUL and the "b" behind it,
    // and the empty string is read with the fallback "dflt" so that a stored empty value can be
    // told from an absent one.
    return {
        {"absent_int", {}, 0, true, 0, false},
        {"absent_float", {}, 0.0f, true, 0.0f, false},
        {"absent_string", {}, S(), true, S(), false},
        {"absent_int_given_fallback", {}, 7, false, 7, false},
        {"absent_float_given_fallback", {}, 1.5f, false, 1.5f, false},
        {"absent_string_given_fallback", {}, S("none"), false, S("none"), false},
        {"int", {42}, 0, true, 42, true},
        {"int_negative", {-17}, 0, true, -17, true},
        {"int_max", {INT_MAX}, 0, true, INT_MAX, true},
        {"int_min", {INT_MIN}, 0, true, INT_MIN, true},
        {"float", {2.75f}, 0.0f, true, 2.75f, true},
        {"float_tiny", {1.0e-38f}, 0.0f, true, 1.0e-38f, true},
        {"float_inexact_in_decimal", {0.1f}, 0.0f, true, 0.1f, true},
        {"string", {S("hello")}, S(), true, S("hello"), true},
        {"string_empty_is_present", {S()}, S("dflt"), false, S(), true},
        {"string_unicode", {S("Ζόμπι \xF0\x9F\xA7\x9F")}, S(), true, S("Ζόμπι \xF0\x9F\xA7\x9F"), true},
        {"string_with_nul", {S("a\0b", 3)}, S(), true, S("a\0b", 3), true},
        {"string_quotes_stay_data", {kInjection}, S(), true, kInjection, true},
        {"int_read_as_float", {5}, 0.0f, true, 0.0f, true},
        {"int_read_as_string", {5}, S(), true, S(), true},
        {"float_read_as_int", {3.0f}, 0, true, 0, true},
        {"float_read_as_string", {3.0f}, S(), true, S(), true},
        {"string_read_as_int", {S("12")}, 0, true, 0, true},
        {"string_read_as_float", {S("1.5")}, 0.0f, true, 0.0f, true},
        {"mismatch_gives_given_fallback", {5}, S("fb"), false, S("fb"), true},
        {"mismatch_float_given_fallback", {S("x")}, 9.5f, false, 9.5f, true},
        {"overwrite_same_type", {1, 2, 3}, 0, true, 3, true},
        {"overwrite_changes_type_old_read", {1, S("now text")}, -1, false, -1, true},
        {"overwrite_changes_type_new_read", {1, S("now text")}, S(), true, S("now text"), true},
    };
}

// The alternative held by the variant picks the setter, so the literal in a case decides the
// stored type: {3.0f} goes through setFloat, {3} through setInt.
void writeThroughPrefs(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v))
        Prefs::setInt("k", *i);
    else if (auto* f = std::get_if<float>(&v))
        Prefs::setFloat("k", *f);
    else
        Prefs::setString("k", std::get<std::string>(v));
}

// The getter follows the type of `fallback`, not of what was written, which is how mismatches
// arise: int_read_as_float writes 5 but has the fallback 0.0f, so getFloat is called.
PrefValue readThroughPrefs(const ReadCase& c) {
    if (auto* i = std::get_if<int>(&c.fallback))
        return c.defaultFallback ? Prefs::getInt("k") : Prefs::getInt("k", *i);
    if (auto* f = std::get_if<float>(&c.fallback))
        return c.defaultFallback ? Prefs::getFloat("k") : Prefs::getFloat("k", *f);
    const auto& s = std::get<std::string>(c.fallback);
    return c.defaultFallback ? Prefs::getString("k") : Prefs::getString("k", s);
}

// Puts the type in front so that a comparison also fails when just the type differs: int 0 becomes
// "int 0", float 0 becomes "float 0.000000".
std::string show(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    return "string \"" + std::get<std::string>(v) + "\"";
}

class PrefsRules : public ::testing::TestWithParam<StoreKind> {
protected:
    // Runs while `folder` still exists, so a SQLite store lets go of its file before the fixture's
    // members are destroyed.
    void TearDown() override { Prefs::useStore(nullptr); }
    testsupport::TempFolder folder{"prefs"};
};

TEST_P(PrefsRules, ReadCasesGiveTheirValues) {
    const StoreKind& kind = GetParam();
    // Spans the whole table, so the final check covers mismatched reads and reopening too: neither
    // may log a line.
    ScopedLogCapture log;
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder keeps the "k" of the previous case from turning an absent
        // case into a present one.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        Prefs::useStore(kind.open(folder.path()));
        for (const auto& w : c.writes) writeThroughPrefs(w);

        EXPECT_EQ(show(readThroughPrefs(c)), show(c.expected));
        EXPECT_EQ(Prefs::hasKey("k"), c.present);
        // After a real close the type must have survived as well as the value: an int 5 still has
        // to read as the float fallback.
        if (kind.persistent) {
            Prefs::useStore(nullptr);  // closes the file
            Prefs::useStore(kind.open(folder.path()));
            EXPECT_EQ(show(readThroughPrefs(c)), show(c.expected)) << "after reopening";
            EXPECT_EQ(Prefs::hasKey("k"), c.present) << "after reopening";
        }
    }
    EXPECT_TRUE(log.texts().empty());
}

TEST_P(PrefsRules, DeleteKeyAndDeleteAll) {
    const StoreKind& kind = GetParam();
    Prefs::useStore(kind.open(folder.path()));
    Prefs::setInt("a", 1);
    Prefs::setFloat("b", 2.0f);
    Prefs::setString("c", "three");
    Prefs::deleteKey("a");
    // Deleting an unknown key must do nothing; the checks below would show damage to the other
    // keys.
    Prefs::deleteKey("never-written");
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_EQ(Prefs::getInt("a", 9), 9);
    EXPECT_EQ(Prefs::getFloat("b"), 2.0f);

    // Shared by the check on the live store and the one after reopening, so both ask exactly the
    // same.
    auto checkAfterDeleteAll = [&] {
        EXPECT_FALSE(Prefs::hasKey("b"));
        EXPECT_FALSE(Prefs::hasKey("c"));
        EXPECT_EQ(Prefs::getString("c"), "");
        EXPECT_EQ(Prefs::getInt("d"), 4);
    };
    Prefs::deleteAll();
    // Written after deleteAll to show that the store stays usable and that the clearing does not
    // swallow later writes.
    Prefs::setInt("d", 4);
    checkAfterDeleteAll();
    if (kind.persistent) {
        Prefs::useStore(nullptr);
        Prefs::useStore(kind.open(folder.path()));
        checkAfterDeleteAll();
    }
}

TEST_P(PrefsRules, NaNFloatStaysAFloat) {
    const StoreKind& kind = GetParam();
    Prefs::useStore(kind.open(folder.path()));
    // SQLite turns a NaN bound as a real number into NULL, so a store has to take care to give it
    // back as a float. The fallback 1.0f exposes a loss, as it is not NaN.
    Prefs::setFloat("n", std::nanf(""));
    EXPECT_TRUE(std::isnan(Prefs::getFloat("n", 1.0f)));
    EXPECT_EQ(Prefs::getInt("n", 3), 3);
    if (kind.persistent) {
        Prefs::useStore(nullptr);
        Prefs::useStore(kind.open(folder.path()));
        EXPECT_TRUE(std::isnan(Prefs::getFloat("n", 1.0f)));
        EXPECT_EQ(Prefs::getInt("n", 3), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsRules, ::testing::ValuesIn(storeKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, StartsWithAnInMemoryStoreAndUseStoreNullRestoresOne) {
    // Makes the test independent of the store an earlier test left installed.
    Prefs::useStore(nullptr);
    EXPECT_NE(dynamic_cast<MemoryPrefsStore*>(&Prefs::store()), nullptr);
    Prefs::setInt("x", 1);
    // Null installs a new empty store even when the current one is already in memory, so "x" is
    // gone.
    Prefs::useStore(nullptr);
    EXPECT_FALSE(Prefs::hasKey("x"));
}

TEST(Prefs, SaveBeforeExitNamesHowManyValuesNeverReachedTheDisk) {
    // The settings path is a folder, so the store cannot be opened (whoever runs the test, root included).
    testsupport::TempFolder folder{"prefs"};
    fs::create_directory(folder.path() / "settings.sqlite3");
    ScopedLogCapture log;
    Prefs::useStore(std::make_unique<SqlitePrefsStore>(folder.path() / "settings.sqlite3"));
    // Opening logs the first line; the checks further down rely on the closing report being at
    // index 1.
    ASSERT_EQ(log.texts().size(), 1u);
    Prefs::setInt("LevelLock", 3);
    Prefs::setString("GameId", "abc");
    // Counts as a change although the key was never written: two sets and this delete make the 3
    // expected below.
    Prefs::deleteKey("CurrentLevel");
    EXPECT_EQ(Prefs::saveBeforeExit(), 3u);
    ASSERT_EQ(log.texts().size(), 2u);
    EXPECT_EQ(log.sink().lines()[1].level, LogLevel::Error);
    EXPECT_EQ(log.texts()[1], "Stored settings: 3 values were not saved and are lost");
    EXPECT_EQ(Prefs::unsavedLine(1), "Stored settings: 1 value was not saved and is lost");

    // A store that keeps its values in memory by design has nothing to report.
    Prefs::useStore(nullptr);
    // Unsaved by nature, yet it must not be counted, and the log must stay at two lines.
    Prefs::setInt("x", 1);
    EXPECT_EQ(Prefs::saveBeforeExit(), 0u);
    EXPECT_EQ(log.texts().size(), 2u);
    Prefs::useStore(nullptr);
}

}  // namespace
