// The SQLite store when things around it go wrong: a file system without
// WAL, a file the player may not write or not even read, a database another
// process holds locked. In none of these may a healthy file be moved aside or
// a committed value be lost, and each failure must be reported.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "platform/app/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::SqlitePrefsStore;
using testutil::TempDir;

namespace {

// ---------------------------------------------------------------- a file system without shared memory

// A VFS that passes everything to the default one but offers files without
// the shared-memory methods WAL needs, as some network and FUSE file systems
// do. Installed as the default while it lives.
class NoSharedMemoryVfs {
public:
    NoSharedMemoryVfs() {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "no-shm";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.pAppData = this;
        vfs.xOpen = &Open;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~NoSharedMemoryVfs() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* inner;  // the real file, stored right after this header
    };
    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<NoSharedMemoryVfs*>(v->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
        int rc = self->real->xOpen(self->real, name, file->inner, flags, outFlags);
        if (rc != SQLITE_OK || !file->inner->pMethods) {
            file->base.pMethods = nullptr;
            return rc;
        }
        // Version 1 methods: no xShmMap and friends, so no WAL.
        static sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            m.iVersion = 1;
            m.xClose = [](sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); };
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return Inner(f)->pMethods->xRead(Inner(f), b, n, o);
            };
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                return Inner(f)->pMethods->xWrite(Inner(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Inner(f)->pMethods->xTruncate(Inner(f), s); };
            m.xSync = [](sqlite3_file* f, int fl) { return Inner(f)->pMethods->xSync(Inner(f), fl); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Inner(f)->pMethods->xFileSize(Inner(f), s); };
            m.xLock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
                return Inner(f)->pMethods->xCheckReservedLock(Inner(f), r);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* a) {
                return Inner(f)->pMethods->xFileControl(Inner(f), op, a);
            };
            m.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
            };
            return m;
        }();
        file->base.pMethods = &methods;
        return SQLITE_OK;
    }

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
};

std::string JournalMode(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string mode = "<open failed>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return mode;
}

class PrefsFailure : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::ResetForTests(); }
    void TearDown() override { engine::Prefs::ResetForTests(); }
    testing_support::LogCapture log;
    std::filesystem::path File() const { return dir.path() / SqlitePrefsStore::fileName; }
    TempDir dir;
};

TEST_F(PrefsFailure, HealthyDatabaseWithoutWalIsKeptInPlace) {
    {
        auto store = SqlitePrefsStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        store->Set("LevelsManagerSave", "12");
    }
    // The WAL file mode is persistent; a file system without shared memory cannot read it,
    // so the database is handed over in the rollback journal, as another device would.
    {
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string before = testutil::ReadFile(File());
    {
        NoSharedMemoryVfs noShm;
        auto store = SqlitePrefsStore::Open(dir.path());
        ASSERT_NE(store, nullptr) << engine::Log::Captured();
        EXPECT_FALSE(store->UsesWal());
        EXPECT_EQ(store->Get("LevelsManagerSave"), "12") << "the player's progress is still there";
        EXPECT_TRUE(store->Set("LevelsManagerSave", "13"));
        EXPECT_TRUE(store->Set("ScoreSave", "{\"Count\":40}"));
    }
    EXPECT_TRUE(dir.Entries("prefs.sqlite3.corrupt-").empty()) << "nothing moved aside";
    EXPECT_NE(before, testutil::ReadFile(File())) << "the writes went into the same file";
    EXPECT_EQ(JournalMode(File()), "delete");
    auto reopened = SqlitePrefsStore::Open(dir.path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Get("LevelsManagerSave"), "13");
    EXPECT_EQ(reopened->Get("ScoreSave"), "{\"Count\":40}");
    EXPECT_TRUE(engine::Prefs::SaveFailure().empty()) << engine::Prefs::SaveFailure();
}

// ---------------------------------------------------------------- files out of reach

// Runs check in a child process that cannot override file permissions (as
// root it becomes "nobody"); returns what the child reported, empty for success.
std::string Unprivileged(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) out = "cannot drop privileges";
        if (out.empty()) out = check();
        if (out.empty()) out = "ok";
        (void)!write(fds[1], out.data(), out.size());
        _exit(0);
    }
    close(fds[1]);
    std::string got;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got == "ok" ? "" : got.empty() ? "the child died" : got;
}

// Hands the folder to the unprivileged user, or keeps it ours when we are not root.
void GiveAway(const std::filesystem::path& p) {
    if (geteuid() == 0 && chown(p.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown " << p;
}

TEST_F(PrefsFailure, FileOutOfReachIsLeftInPlace) {
    struct Case {
        const char* name;
        bool fileOurs;       // the file belongs to the player (else to another user, or mode 000)
        mode_t mode;
        bool opens;          // the store opens (read-only) and gives back the stored progress
    };
    const Case cases[] = {
        {"ReadOnlyFile", true, 0444, true},
        {"ForeignFile", false, 0600, false},
        {"NoPermissionAtAll", true, 0000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto file = folder.path() / SqlitePrefsStore::fileName;
        {
            auto store = SqlitePrefsStore::Open(folder.path());
            ASSERT_NE(store, nullptr);
            store->Set("LevelsManagerSave", "7");
        }
        // The folder stays writable for the player, so moving the file aside would be possible.
        chmod(folder.path().c_str(), 0777);
        GiveAway(folder.path());
        if (c.fileOurs) GiveAway(file);
        chmod(file.c_str(), c.mode);
        const std::string before = testutil::ReadFile(file);

        const std::string failure = Unprivileged([&]() -> std::string {
            engine::Prefs::ResetForTests();
            std::string why;
            auto store = SqlitePrefsStore::Open(folder.path(), &why);
            if (c.opens) {
                if (!store) return "did not open: " + why;
                if (!store->ReadOnly()) return "not marked read-only";
                if (store->Get("LevelsManagerSave") != "7") return "lost the progress: " + store->Get("LevelsManagerSave");
                if (store->Set("LevelsManagerSave", "8")) return "a write to a read-only file succeeded";
                if (store->Get("LevelsManagerSave") != "8") return "the run forgot its own write";
                if (engine::Prefs::SaveFailure().find("read-only") == std::string::npos)
                    return "not reported: " + engine::Prefs::SaveFailure();
            } else {
                if (store) return "opened a file it may not read";
                if (why.find("Permission denied") == std::string::npos || why.find("left as it is") == std::string::npos)
                    return "the reason does not say so: " + why;
            }
            return "";
        });
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(folder.Entries("prefs.sqlite3.corrupt-").empty()) << "moved aside";
        chmod(file.c_str(), 0600);
        EXPECT_TRUE(testutil::ReadFile(file) == before) << "the file keeps its bytes";
        auto store = SqlitePrefsStore::Open(folder.path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Get("LevelsManagerSave"), "7");
    }
}

// ---------------------------------------------------------------- a database held locked

TEST_F(PrefsFailure, WritesToALockedDatabaseAreKeptAndWrittenOnceItIsFree) {
    auto store = SqlitePrefsStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->Set("ScoreSave", "{\"Count\":1}"));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store->Set("ScoreSave", "{\"Count\":2}"));
    EXPECT_FALSE(store->Set("LevelsManagerSave", "3"));
    EXPECT_EQ(store->Get("ScoreSave"), "{\"Count\":2}") << "the run reads its own latest value";
    EXPECT_TRUE(store->HasKey("LevelsManagerSave"));
    const std::string reported = engine::Prefs::SaveFailure();
    EXPECT_NE(reported.find("database is locked"), std::string::npos) << reported;

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Set("SkillSave", "{}"));
    EXPECT_EQ(engine::Prefs::SaveFailure(), reported) << "reported once";
    store.reset();

    auto reopened = SqlitePrefsStore::Open(dir.path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Get("ScoreSave"), "{\"Count\":2}");
    EXPECT_EQ(reopened->Get("LevelsManagerSave"), "3");
    EXPECT_EQ(reopened->Get("SkillSave"), "{}");
}

TEST_F(PrefsFailure, AStoreThatCannotBeMadeFallsBackToMemoryAndSaysWhy) {
    const auto notAFolder = dir.path() / "file";
    testutil::WriteFile(notAFolder, "x");
    auto store = engine::OpenPrefsStore(notAFolder);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Set("a", "b"));
    const std::string& reported = engine::Prefs::SaveFailure();
    EXPECT_EQ(reported.rfind("progress cannot be saved: ", 0), 0u) << reported;
    EXPECT_NE(reported.find("is not a folder"), std::string::npos) << reported;
    EXPECT_EQ(reported.find('\n'), std::string::npos) << "one line";
}

} // namespace
