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
// When the file system cannot give WAL, the rollback journal with
// synchronous=FULL serves instead; the file is kept either way.
//
// A file that opens but is not a sound database (fails its integrity check,
// or holds a foreign table) is moved aside (renamed with a timestamp suffix,
// never deleted, so it can still be inspected) and a fresh database is
// started; the game then goes on with defaults. A file that is merely out of
// reach (no permission, locked, a failing disk) is never moved: it is left as
// it is, and a file that can be read but not written still serves its values.
//
// A write that fails is reported once per run on standard error
// (Prefs::ReportSaveFailure) and its value kept and written with the next
// write that goes through. A busy database makes a write wait 100 ms at most,
// and once one write has given up, none waits until a write succeeds again.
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
    // missing. Returns null only when no database can be used at all (for
    // example an unwritable folder, a file of another user, or another
    // process holding the file locked); the reason is logged and, when why is
    // given, set to one line.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& dataDir, std::string* why = nullptr);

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
    // Whether the database runs in WAL mode (else the rollback journal).
    bool UsesWal() const;
    // Whether the file could only be opened for reading.
    bool ReadOnly() const;

private:
    struct Impl;
    explicit SqlitePrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

// The store the game installs at start-up: the SQLite store in dataDir, or,
// when none can be opened, an in-memory store (progress then lasts for this
// run only; the reason is reported on standard error).
std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir);

} // namespace engine
