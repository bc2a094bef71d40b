#pragma once
// The durable preference store: one SQLite database, prefs.sqlite3, in the
// player's data folder, with one table prefs(key TEXT PRIMARY KEY, value TEXT
// NOT NULL).
//
// Why SQLite: a write must survive the process being killed at any instant,
// and a half-written file must never cost the player their progress. The
// database runs in WAL mode with synchronous=FULL, and every Set is its own
// transaction, committed before the call returns; after a crash SQLite
// recovers to the old or the new value of each key. Keys and values are bound
// as statement parameters, so no text of theirs ever becomes SQL.
//
// A file that SQLite cannot open or that is not a sound database is moved aside
// (renamed with a timestamp suffix, never deleted, so it can still be inspected)
// and a fresh database is started; the game then goes on with defaults.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace engine {

class SqlitePrefsStore final : public IPrefsStore {
public:
    static constexpr const char* fileName = "prefs.sqlite3";

    // Opens dataDir/prefs.sqlite3, creating the folder and the database when
    // missing. Returns null only when no database can be made at all (for
    // example an unwritable folder, or another process holding the file
    // locked); the reason is logged.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& dataDir);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    bool Set(const std::string& key, const std::string& value) override;
    std::string Get(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteKeys(const std::vector<std::string>& keys) override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, std::string>> Entries() const override;

    // Full path of the database file.
    const std::filesystem::path& Path() const;

private:
    struct Impl;
    explicit SqlitePrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

// The store the game installs at start-up: the SQLite store in dataDir, or,
// when none can be opened, an in-memory store (progress then lasts for this
// run only; the reason is logged).
std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir);

} // namespace engine
