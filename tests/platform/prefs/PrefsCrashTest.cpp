// Kills a writer process with SIGKILL at random moments while it saves in a
// loop, then checks the database: it must pass SQLite's integrity check, every
// value must be one that was written completely, and no write the writer saw
// committed may be lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <optional>
#include <random>
#include <thread>

#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"

namespace {

constexpr int kKeys = 8;
constexpr int kKills = 30;

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// "<seq>:<length>:<payload>:<checksum of everything before>"
std::string MakeValue(uint64_t seq, std::mt19937& rng) {
    size_t length = rng() % 120000;  // most values span many overflow pages
    std::string payload(length, '\0');
    for (auto& c : payload) c = static_cast<char>('a' + rng() % 26);
    std::string body = std::to_string(seq) + ":" + std::to_string(length) + ":" + payload;
    char sum[24];
    std::snprintf(sum, sizeof sum, ":%016" PRIx64, Fnv1a(body));
    return body + sum;
}

// The sequence number of a complete, intact value; nothing for anything else.
std::optional<uint64_t> ParseValue(const std::string& v) try {
    size_t c1 = v.find(':');
    if (c1 == std::string::npos) return std::nullopt;
    size_t c2 = v.find(':', c1 + 1);
    if (c2 == std::string::npos) return std::nullopt;
    size_t length = std::stoull(v.substr(c1 + 1, c2 - c1 - 1));
    size_t bodyEnd = c2 + 1 + length;
    if (v.size() != bodyEnd + 17 || v[bodyEnd] != ':') return std::nullopt;
    char sum[24];
    std::snprintf(sum, sizeof sum, "%016" PRIx64, Fnv1a(v.substr(0, bodyEnd)));
    if (v.substr(bodyEnd + 1) != sum) return std::nullopt;
    return std::stoull(v.substr(0, c1));
} catch (const std::exception&) {
    return std::nullopt;  // digits where digits belong are part of "intact"
}

[[noreturn]] void RunWriter(const std::filesystem::path& dir, uint64_t firstSeq, int ackFd) {
    auto store = engine::SqlitePrefsStore::Open(dir);
    if (!store) _exit(2);
    std::mt19937 rng(static_cast<unsigned>(firstSeq));
    for (uint64_t seq = firstSeq;; ++seq) {
        if (!store->Set("k" + std::to_string(seq % kKeys), MakeValue(seq, rng))) _exit(3);
        if (write(ackFd, &seq, sizeof seq) != sizeof seq) _exit(4);
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(PrefsCrash, KilledWriterNeverDamagesTheStoreNorLosesACommittedWrite) {
    testutil::TempDir dir;
    std::mt19937 rng(20240611);
    std::map<std::string, uint64_t> acked;  // key → newest sequence the writer saw committed
    uint64_t nextSeq = 1;
    int killedWhileWriting = 0;

    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir.path(), nextSeq, fds[1]);
        }
        close(fds[1]);
        // Wait for the writer's first committed write, so the kill lands
        // while it is writing even on a loaded machine, then a random moment.
        uint64_t first = 0;
        const bool started = read(fds[0], &first, sizeof first) == sizeof first;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own, status " << status;

        uint64_t seq = 0;
        uint64_t last = 0;
        if (started) {
            acked["k" + std::to_string(first % kKeys)] = first;
            last = first;
        }
        while (read(fds[0], &seq, sizeof seq) == sizeof seq) {
            acked["k" + std::to_string(seq % kKeys)] = seq;
            last = seq;
        }
        close(fds[0]);
        if (last >= nextSeq) ++killedWhileWriting;
        nextSeq = (last >= nextSeq ? last : nextSeq) + 1000;  // later rounds never reuse a number

        auto file = dir.path() / "prefs.sqlite3";
        ASSERT_EQ(IntegrityCheck(file), "ok") << "round " << round;
        auto store = engine::SqlitePrefsStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "k" + std::to_string(k);
            if (!store->HasKey(key)) {
                EXPECT_EQ(acked.count(key), 0u) << key << " lost although committed, round " << round;
                continue;
            }
            auto stored = ParseValue(store->Get(key));
            ASSERT_TRUE(stored.has_value()) << key << " holds a damaged value, round " << round;
            if (acked.count(key)) {
                EXPECT_GE(*stored, acked[key]) << key << " went back, round " << round;
            }
        }
        EXPECT_TRUE(dir.Entries("prefs.sqlite3.corrupt-").empty()) << "round " << round;
    }
    // The kills must land while writes are going on, or the test proves nothing.
    EXPECT_GE(killedWhileWriting, kKills / 2);
}

} // namespace
