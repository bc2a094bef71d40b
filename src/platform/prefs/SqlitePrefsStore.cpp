#include "platform/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <map>
#include <system_error>

#include "platform/app/Log.h"

namespace engine {

namespace {

// Why an open attempt failed, and whether the file itself is to blame.
struct OpenFailure {
    std::string reason;
    // True only when the file opened and is not a sound database of ours. A
    // file we may not read or write, a busy one or a failing disk is not the
    // file's fault: it stays where it is, untouched.
    bool fileIsBad = false;
};

// Result codes that say the bytes of the file are wrong, as opposed to the
// file being out of reach (permissions, locks, disk).
bool BlamesTheFile(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_ERROR;
}

// A writer waits this long for another connection's transaction before giving
// up; after one write has given up, the next ones do not wait at all until a
// write goes through again, so a database locked for good never stalls play.
constexpr int kOpenBusyMs = 1000;
constexpr int kWriteBusyMs = 100;

std::string TimestampSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the database and its WAL/shared-memory companions to
// "<file>.corrupt-<time>" ("-wal"/"-shm" appended for the companions), so the
// moved-aside set still opens as one database. Returns the new main path.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::string base = file.string() + ".corrupt-" + TimestampSuffix();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
    for (const char* companion : {"-wal", "-shm"}) {
        fs::path side = file.string() + companion;
        if (fs::exists(side, ec)) fs::rename(side, target + companion, ec);
    }
    fs::rename(file, target, ec);
    if (ec) return {};
    return target;
}

} // namespace

struct SqlitePrefsStore::Impl {
    std::filesystem::path path;
    sqlite3* db = nullptr;
    sqlite3_stmt* setStmt = nullptr;
    sqlite3_stmt* getStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* deleteAllStmt = nullptr;
    bool readOnly = false;   // opened, but the file may not be written
    bool wal = false;        // false: the rollback journal serves instead
    bool waiting = true;     // writes wait kWriteBusyMs for a busy database
    // Values whose write failed: kept and tried again with the next write, and
    // read back meanwhile, so a lock that goes away loses nothing.
    std::map<std::string, std::string> unsaved;

    ~Impl() {
        if (db && !unsaved.empty()) FlushUnsaved();
        for (sqlite3_stmt* s : {setStmt, getStmt, deleteStmt, deleteAllStmt}) sqlite3_finalize(s);
        if (db) sqlite3_close(db);
    }

    // SQLite's reason, with the system's when there is one ("Permission denied").
    std::string Error() const {
        if (!db) return "out of memory";
        std::string text = sqlite3_errmsg(db);
        if (const int err = sqlite3_system_errno(db); err != 0) text += std::string(" (") + std::strerror(err) + ")";
        return text;
    }

    // Runs a statement that returns at most one text row; returns that row's text.
    bool QueryText(const char* sql, std::string& out, int& code) {
        sqlite3_stmt* stmt = nullptr;
        code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (code != SQLITE_OK) return false;
        code = sqlite3_step(stmt);
        if (code == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            code = sqlite3_step(stmt);
        }
        if (code == SQLITE_DONE) code = SQLITE_OK;
        int fin = sqlite3_finalize(stmt);
        if (code == SQLITE_OK) code = fin;
        return code == SQLITE_OK;
    }

    bool Exec(const char* sql, int& code) {
        code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return code == SQLITE_OK;
    }

    // Opens the file and checks that it is a sound database of the right shape.
    bool Open(OpenFailure& failure) {
        int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto fail = [&](const std::string& what) {
            failure.reason = what + ": " + Error();
            failure.fileIsBad = BlamesTheFile(code);
            return false;
        };
        if (code != SQLITE_OK) return fail("open");
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyMs);

        // Everything that can reject the file runs before anything writes to it,
        // so a file moved aside keeps exactly the bytes it had.
        std::string check;
        if (!QueryText("PRAGMA quick_check", check, code)) return fail("quick check");
        if (check != "ok") {
            failure.reason = "quick check: " + check;
            failure.fileIsBad = true;
            return false;
        }
        std::string tables;
        if (!QueryText("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", tables, code))
            return fail("schema");
        if (tables != "0") {
            std::string ignored;
            if (!QueryText("SELECT key, value FROM prefs LIMIT 0", ignored, code)) return fail("schema");
        }

        // A file the process may read but not write (read-only, or another
        // user's) still gives the player their progress; writes then report.
        readOnly = sqlite3_db_readonly(db, "main") == 1;
        if (!readOnly) {
            // WAL when the file system allows it; otherwise the rollback journal,
            // which with synchronous=FULL is just as safe, only slower. A healthy
            // database is never moved aside for its journal.
            std::string mode;
            if (!QueryText("PRAGMA journal_mode=WAL", mode, code)) return fail("journal mode");
            wal = mode == "wal";
            if (!wal) FLICK_LOG("Preference store " << path.string() << ": WAL unavailable, journal mode " << mode);
            if (!Exec("PRAGMA synchronous=FULL", code)) return fail("synchronous");
            if (!Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", code))
                return fail("create table");
        } else if (tables == "0") {
            code = SQLITE_READONLY;
            failure.reason = "the file is read-only and holds no progress";
            return false;
        }
        // Preparing against the table also proves an existing table has our columns.
        const struct { sqlite3_stmt** stmt; const char* sql; } statements[] = {
            {&setStmt, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
            {&getStmt, "SELECT value FROM prefs WHERE key = ?1"},
            {&deleteStmt, "DELETE FROM prefs WHERE key = ?1"},
            {&deleteAllStmt, "DELETE FROM prefs"},
        };
        for (const auto& s : statements) {
            code = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
            if (code != SQLITE_OK) return fail("prepare");
        }
        return true;
    }

    void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    // Steps a prepared write to completion and resets it. A failure is
    // reported (once per run, on standard error) with SQLite's reason.
    bool RunWrite(sqlite3_stmt* stmt, const char* what) {
        int code = sqlite3_step(stmt);
        const std::string error = code == SQLITE_DONE ? std::string() : Error();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (code != SQLITE_DONE) {
            Prefs::ReportSaveFailure(path.string() + ": " + what + " failed: " + error);
            if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) Wait(false);
            return false;
        }
        Wait(true);
        return true;
    }

    // After the open checks: from now on writes wait kWriteBusyMs at most.
    void StartWriting() {
        waiting = true;
        sqlite3_busy_timeout(db, kWriteBusyMs);
    }

    // Whether writes wait a moment for a busy database (see kWriteBusyMs).
    void Wait(bool on) {
        if (waiting == on) return;
        waiting = on;
        sqlite3_busy_timeout(db, on ? kWriteBusyMs : 0);
    }

    bool WriteOne(const std::string& key, const std::string& value) {
        BindText(setStmt, 1, key);
        BindText(setStmt, 2, value);
        return RunWrite(setStmt, "write");
    }

    // Writes the values kept from failed writes, all in one commit.
    bool FlushUnsaved() {
        int code = 0;
        if (!Exec("BEGIN IMMEDIATE", code)) {
            if ((code & 0xff) == SQLITE_BUSY) Wait(false);
            return false;
        }
        for (const auto& [k, v] : unsaved)
            if (!WriteOne(k, v)) {
                Exec("ROLLBACK", code);
                return false;
            }
        if (!Exec("COMMIT", code)) {
            Exec("ROLLBACK", code);
            return false;
        }
        unsaved.clear();
        return true;
    }
};

SqlitePrefsStore::SqlitePrefsStore(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
SqlitePrefsStore::~SqlitePrefsStore() = default;

const std::filesystem::path& SqlitePrefsStore::Path() const { return impl->path; }

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::filesystem::path& dataDir, std::string* why) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::filesystem::path file = dataDir / fileName;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        FLICK_LOG("Preference store: " << dataDir.string() << " is not a folder");
        if (why) *why = "the data folder " + dataDir.string() + " is not a folder and cannot be made one";
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    impl->path = file;
    OpenFailure failure;
    if (impl->Open(failure)) {
        if (impl->readOnly) {
            FLICK_LOG("Preference store " << file.string() << " is read-only: progress is read, not saved");
            Prefs::ReportSaveFailure(file.string() + " is read-only (the progress in it is kept and used)");
        }
        impl->StartWriting();
        return std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(std::move(impl)));
    }
    impl.reset();  // closes the connection before the file is touched

    if (!failure.fileIsBad || !std::filesystem::exists(file, ec)) {
        FLICK_LOG("Preference store " << file.string() << " cannot be opened (" << failure.reason << ")");
        if (why) *why = file.string() + " cannot be opened (" + failure.reason + "); it is left as it is";
        return nullptr;
    }
    std::filesystem::path aside = MoveAside(file);
    if (aside.empty()) {
        FLICK_LOG("Preference store " << file.string() << " is unusable (" << failure.reason
                                      << ") and could not be moved aside");
        if (why) *why = file.string() + " is damaged (" + failure.reason + ") and could not be moved aside";
        return nullptr;
    }
    FLICK_LOG("Preference store " << file.string() << " is unusable (" << failure.reason << "); moved aside to "
                                  << aside.string() << ", starting a new one");

    impl = std::make_unique<Impl>();
    impl->path = file;
    OpenFailure second;
    if (impl->Open(second)) {
        impl->StartWriting();
        return std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(std::move(impl)));
    }
    FLICK_LOG("Preference store " << file.string() << " cannot be created (" << second.reason << ")");
    if (why) *why = file.string() + " cannot be created (" + second.reason + ")";
    return nullptr;
}

bool SqlitePrefsStore::Set(const std::string& key, const std::string& value) {
    if (!impl->unsaved.empty()) {
        impl->unsaved[key] = value;
        return impl->FlushUnsaved();
    }
    if (impl->WriteOne(key, value)) return true;
    impl->unsaved[key] = value;
    return false;
}

bool SqlitePrefsStore::UsesWal() const { return impl->wal; }
bool SqlitePrefsStore::ReadOnly() const { return impl->readOnly; }

std::string SqlitePrefsStore::Get(const std::string& key) const {
    if (auto it = impl->unsaved.find(key); it != impl->unsaved.end()) return it->second;
    sqlite3_stmt* stmt = impl->getStmt;
    impl->BindText(stmt, 1, key);
    std::string value;
    int code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        int bytes = sqlite3_column_bytes(stmt, 0);
        if (text) value.assign(text, static_cast<size_t>(bytes));
    } else if (code != SQLITE_DONE) {
        FLICK_LOG("Preference store read failed: " << impl->Error());
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return value;
}

std::vector<std::pair<std::string, std::string>> SqlitePrefsStore::Entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(impl->db, "SELECT key, value FROM prefs ORDER BY key", -1, &stmt, nullptr) != SQLITE_OK) {
        FLICK_LOG("Preference store read failed: " << impl->Error());
        return out;
    }
    auto column = [stmt](int i) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i))) : std::string();
    };
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) out.emplace_back(column(0), column(1));
    if (code != SQLITE_DONE) FLICK_LOG("Preference store read failed: " << impl->Error());
    sqlite3_finalize(stmt);
    return out;
}

bool SqlitePrefsStore::HasKey(const std::string& key) const {
    if (impl->unsaved.count(key)) return true;
    sqlite3_stmt* stmt = impl->getStmt;
    impl->BindText(stmt, 1, key);
    int code = sqlite3_step(stmt);
    if (code != SQLITE_ROW && code != SQLITE_DONE) FLICK_LOG("Preference store read failed: " << impl->Error());
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return code == SQLITE_ROW;
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    impl->unsaved.erase(key);
    impl->BindText(impl->deleteStmt, 1, key);
    impl->RunWrite(impl->deleteStmt, "delete");
}

void SqlitePrefsStore::DeleteKeys(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    for (const auto& key : keys) impl->unsaved.erase(key);
    int code = 0;
    if (!impl->Exec("BEGIN IMMEDIATE", code)) {
        FLICK_LOG("Preference store delete failed: " << impl->Error());
        return;
    }
    bool ok = true;
    for (const auto& key : keys) {
        impl->BindText(impl->deleteStmt, 1, key);
        if (!impl->RunWrite(impl->deleteStmt, "delete")) {
            ok = false;
            break;
        }
    }
    if (!ok || !impl->Exec("COMMIT", code)) {
        if (ok) FLICK_LOG("Preference store delete failed: " << impl->Error());
        impl->Exec("ROLLBACK", code);
    }
}

void SqlitePrefsStore::DeleteAll() {
    impl->unsaved.clear();
    impl->RunWrite(impl->deleteAllStmt, "clear");
}

std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir) {
    std::string why;
    if (auto store = SqlitePrefsStore::Open(dataDir, &why)) return store;
    FLICK_LOG("Preference store: keeping progress in memory for this run");
    Prefs::ReportSaveFailure(why + "; this run keeps its progress in memory only");
    return std::make_unique<MemoryPrefsStore>();
}

} // namespace engine
