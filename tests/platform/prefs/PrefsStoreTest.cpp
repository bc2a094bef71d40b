// The preference store's contract, run against both implementations, and the
// SQLite store's own promises: file location, schema, reopening, and what
// happens to a file that is not a usable database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

#include "platform/app/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"

using engine::IPrefsStore;
using engine::MemoryPrefsStore;
using engine::SqlitePrefsStore;
using testutil::TempDir;

namespace {

// Runs one SQL query on the file with a connection of its own; returns the
// first column of the first row.
std::string QueryFile(const std::filesystem::path& file, const char* sql) {
    // SQLite can hand back a handle even when opening fails, so the close below runs on both
    // paths; closing a null handle does nothing.
    sqlite3* db = nullptr;
    std::string result = "<open failed>";
    // Read-only without the create flag, so a missing file yields "<open failed>" instead of being
    // created by the check.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        result = "<no row>";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // The text belongs to the statement and is gone after finalize, so it is copied here.
            // The copy ends at the first null byte, and an SQL NULL comes back as a null pointer.
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        // Must come before the close, because sqlite3_close refuses to close a connection that
        // still has a statement. If prepare failed, stmt is still null and this does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The name also becomes the test's suffix, so it must be unique and hold only letters and digits.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<IPrefsStore>(const TempDir&)> make;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// StoreKind; without it a failure prints the struct's raw bytes.
void PrintTo(const StoreKind& k, std::ostream* os) { *os << k.name; }

class PrefsContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        store = GetParam().make(dir);
        // A fatal failure in SetUp skips the test body, so the tests may use store without
        // checking it.
        ASSERT_NE(store, nullptr);
    }
    // Declared before store so that it is destroyed after it: the database is closed before its
    // folder goes away.
    TempDir dir;
    std::unique_ptr<IPrefsStore> store;
};

// The two SQL-like strings would break a statement built by joining text. Strings with embedded
// nulls need explicit lengths (3 + 1 + 6 = 10 for the key), since a plain literal would stop at
// the first null.
const std::vector<std::pair<std::string, std::string>> kPairs = {
    {"plain", "value"},
    {"empty", ""},
    {"quotes", "it's \"quoted\""},
    {"x'); DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
    {"non-ascii \xD0\x9F\xD1\x80\xD0\xB8", "\xF0\x9F\x98\x80 \xE2\x82\xAC"},
    {std::string("nul\0inside", 10), std::string("a\0b\0", 4)},
    {"long", std::string(200000, 'x')},
};

TEST_P(PrefsContract, StoresEveryKeyAndValueExactly) {
    for (const auto& [k, v] : kPairs) ASSERT_TRUE(store->Set(k, v)) << k;
    // Reading starts only after every write, so a key that overwrote another one would show up
    // here.
    for (const auto& [k, v] : kPairs) {
        EXPECT_TRUE(store->HasKey(k)) << k;
        EXPECT_EQ(store->Get(k), v) << k;
    }
    EXPECT_FALSE(store->HasKey("absent"));
    // An absent key reads the same as the stored empty value of "empty"; only HasKey tells them
    // apart.
    EXPECT_EQ(store->Get("absent"), "");
    // A key differing only by its embedded null's tail is another key.
    EXPECT_FALSE(store->HasKey("nul"));

    ASSERT_TRUE(store->Set("plain", "second"));
    EXPECT_EQ(store->Get("plain"), "second");
}

TEST_P(PrefsContract, DeletesOneSomeOrAll) {
    for (const char* k : {"a", "b", "c", "d", "e"}) store->Set(k, k);

    store->DeleteKey("a");
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));

    // An empty list must not mean "everything": c and e are still expected below.
    store->DeleteKeys({});
    store->DeleteKeys({"b", "d", "absent"});
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("d"));
    EXPECT_EQ(store->Get("c"), "c");
    EXPECT_EQ(store->Get("e"), "e");

    store->DeleteAll();
    for (const char* k : {"a", "b", "c", "d", "e"}) EXPECT_FALSE(store->HasKey(k)) << k;
    // Clearing must leave a store that still accepts writes.
    ASSERT_TRUE(store->Set("after", "clear"));
    EXPECT_EQ(store->Get("after"), "clear");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsContract,
    ::testing::Values(StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemoryPrefsStore>(); }},
                      StoreKind{"Sqlite", [](const TempDir& d) -> std::unique_ptr<IPrefsStore> {
                                    return SqlitePrefsStore::Open(d.path());
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Captures the log for the tests that inspect it. The switches are static, so TearDown turns them
// off again for whatever test runs next.
class SqlitePrefs : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEnabled(true);
        engine::Log::SetCapture(true);
    }
    void TearDown() override {
        engine::Log::SetCapture(false);
        engine::Log::SetEnabled(false);
    }
    TempDir dir;
};

TEST_F(SqlitePrefs, CreatesMissingFolderAndKeepsValuesAcrossReopen) {
    auto folder = dir.path() / "deep" / "er" / "flick";
    {
        // The inner scope destroys this store, so the second Open has to get the values from disk.
        auto store = SqlitePrefsStore::Open(folder);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Path(), folder / "prefs.sqlite3");
        store->Set("LevelsManagerSave", "5");
        store->Set("gone", "x");
        store->DeleteKey("gone");
    }
    auto store = SqlitePrefsStore::Open(folder);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("LevelsManagerSave"), "5");
    EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(SqlitePrefs, FileIsWalDatabaseWithOnePrefsTable) {
    auto store = SqlitePrefsStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    store->Set("k", "v");
    auto file = dir.path() / "prefs.sqlite3";
    // WAL mode is recorded in the database file, which is why a separate connection can report it.
    EXPECT_EQ(QueryFile(file, "PRAGMA journal_mode"), "wal");
    // SQLite keeps the statement's text, so even a change of spacing in the schema fails here.
    // QueryFile returns just the first row, hence the separate count of tables.
    EXPECT_EQ(QueryFile(file, "SELECT sql FROM sqlite_master WHERE type = 'table'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    EXPECT_EQ(QueryFile(file, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "1");
    // A committed write is visible to another connection at once.
    EXPECT_EQ(QueryFile(file, "SELECT value FROM prefs WHERE key = 'k'"), "v");
}

// Builds a real database holding enough rows to span many pages.
std::string MakeDatabaseBytes() {
    TempDir scratch;
    {
        // The scope closes the store before the file is read; until then, rows may sit in the
        // separate WAL file and be absent from these bytes.
        auto store = SqlitePrefsStore::Open(scratch.path());
        // 300 values of 200 bytes make at least 60000 bytes, well past the offsets the damage
        // cases cut or overwrite.
        for (int i = 0; i < 300; ++i) store->Set("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    return testutil::ReadFile(scratch.path() / "prefs.sqlite3");
}

// The generator's sequence for a given seed is fixed by the C++ standard, so a failing case can be
// repeated exactly.
std::string Garbage(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// The contents come from a function so that databases are built when the test runs, not while the
// cases are being registered.
struct BadFileCase {
    const char* name;
    std::function<std::string()> bytes;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// SqlitePrefs already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SqliteBadFile : public SqlitePrefs, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SqliteBadFile, IsMovedAsideAndAFreshStoreStarts) {
    auto file = dir.path() / "prefs.sqlite3";
    std::string original = GetParam().bytes();
    testutil::WriteFile(file, original);

    auto store = SqlitePrefsStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    // The generated databases do hold key1 (200 times 'b'), so an empty result shows that nothing
    // was carried over from the damaged file.
    EXPECT_EQ(store->Get("key1"), "");
    ASSERT_TRUE(store->Set("key1", "fresh"));
    EXPECT_EQ(store->Get("key1"), "fresh");

    auto aside = dir.Entries("prefs.sqlite3.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
    EXPECT_TRUE(testutil::ReadFile(dir.path() / aside[0]) == original) << "the moved file keeps its bytes";

    const std::string& log = engine::Log::Captured();
    EXPECT_NE(log.find("moved aside to"), std::string::npos) << log;
    // One newline means the whole event was logged as a single line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteBadFile,
    ::testing::Values(
        BadFileCase{"RandomBytes", [] { return Garbage(8192, 1); }},
        BadFileCase{"Text", [] { return std::string("this is not a database\n"); }},
        BadFileCase{"DamagedPages",
                    [] {
                        std::string db = MakeDatabaseBytes();
                        std::string junk = Garbage(8192, 2);
                        // Overwrites bytes 4096 to 12287 and keeps the file's length. The header
                        // at the start stays intact, so the file still looks like a database until
                        // later pages are read.
                        db.replace(4096, junk.size(), junk);
                        return db;
                    }},
        BadFileCase{"TruncatedDatabase", [] { return MakeDatabaseBytes().substr(0, 5000); }},
        BadFileCase{"ForeignTable",
                    [] {
                        TempDir scratch;
                        auto file = scratch.path() / "x.db";
                        sqlite3* db = nullptr;
                        sqlite3_open(file.c_str(), &db);
                        // A healthy database whose table has the right name but the wrong columns,
                        // so checking the file's integrity alone would not reject it.
                        sqlite3_exec(db, "CREATE TABLE prefs(a INTEGER); INSERT INTO prefs VALUES(1);", nullptr,
                                     nullptr, nullptr);
                        sqlite3_close(db);
                        return testutil::ReadFile(file);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefs, EmptyFileIsAFreshDatabaseNotMovedAside) {
    // SQLite treats a zero-length file as a new, empty database.
    testutil::WriteFile(dir.path() / "prefs.sqlite3", "");
    auto store = SqlitePrefsStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Set("a", "b"));
    EXPECT_TRUE(dir.Entries("prefs.sqlite3.corrupt-").empty());
}

TEST_F(SqlitePrefs, UnusableFolderFallsBackToMemory) {
    auto notAFolder = dir.path() / "file";
    testutil::WriteFile(notAFolder, "x");
    // A regular file stands where the folder should be, so no database can be created inside it.
    // Open reports that with null, while OpenPrefsStore still returns a working store.
    EXPECT_EQ(SqlitePrefsStore::Open(notAFolder), nullptr);
    auto store = engine::OpenPrefsStore(notAFolder);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Set("a", "b"));
    EXPECT_EQ(store->Get("a"), "b");
    EXPECT_FALSE(engine::Log::Captured().empty());
}

TEST(Prefs, DefaultsToMemoryUntilAStoreIsInstalled) {
    // The installed store is static state, so the test resets it both before and after its own
    // use.
    engine::Prefs::ResetForTests();
    engine::Prefs::Instance().Set("a", "1");
    EXPECT_EQ(engine::Prefs::Instance().Get("a"), "1");

    auto installed = std::make_unique<MemoryPrefsStore>();
    // Taken before the move empties the pointer; it serves only for comparing addresses and is
    // never dereferenced.
    IPrefsStore* raw = installed.get();
    engine::Prefs::Set(std::move(installed));
    EXPECT_EQ(&engine::Prefs::Instance(), raw);
    // The value set earlier went to the default store and is not copied into the installed one.
    EXPECT_EQ(engine::Prefs::Instance().Get("a"), "");

    engine::Prefs::Set(nullptr);
    EXPECT_NE(&engine::Prefs::Instance(), raw);
    engine::Prefs::ResetForTests();
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("a"));
}

} // namespace
