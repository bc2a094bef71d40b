#pragma once
// The preference store: the one place the game keeps anything between runs.
//
// It is a flat table of string keys and string values. The game sees it only
// through IPrefsStore, so tests run on the in-memory MemoryPrefsStore while the
// real game installs the SQLite-backed store (SqlitePrefsStore.h) at start-up.
//
// Every operation is synchronous: when Set returns, the value is committed.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ResetRegistry.h"

namespace engine {

class IPrefsStore {
public:
    virtual ~IPrefsStore() = default;

    // Stores value under key, replacing any earlier value. Returns false when
    // the write could not be committed (the failure is logged).
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    // The value under key, or the empty string when the key is absent.
    virtual std::string Get(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Removes one key; removing an absent key does nothing.
    virtual void DeleteKey(const std::string& key) = 0;
    // Removes every listed key, all in one commit.
    virtual void DeleteKeys(const std::vector<std::string>& keys) = 0;
    // Removes every key of the store.
    virtual void DeleteAll() = 0;
    // Every pair, ordered by key (a recording keeps the store a run started from).
    virtual std::vector<std::pair<std::string, std::string>> Entries() const = 0;
};

// Keeps the pairs in a map; nothing survives the process. Used by unit tests
// and as the fallback when no durable store could be opened.
class MemoryPrefsStore final : public IPrefsStore {
public:
    bool Set(const std::string& key, const std::string& value) override;
    std::string Get(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteKeys(const std::vector<std::string>& keys) override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, std::string>> Entries() const override;

    // Number of stored keys (for tests).
    size_t Size() const { return values.size(); }

private:
    std::map<std::string, std::string> values;
};

// The store the game uses. Until somebody installs one, an in-memory store
// serves, so code and tests that never set up persistence still work.
class Prefs {
public:
    static IPrefsStore& Instance();
    // Replaces the store; a null pointer restores a fresh in-memory store.
    static void Set(std::unique_ptr<IPrefsStore> store);
    // A fresh, empty in-memory store; used by the test fixture.
    static void ResetForTests();

    // Progress cannot be stored: says so and why in one line on standard
    // error, the first time in a run only and whether the log is on or not
    // (a player whose progress is being lost must hear of it). The game goes on.
    static void ReportSaveFailure(const std::string& why);
    // The line reported this run, or empty.
    static const std::string& SaveFailure() { return saveFailure; }

private:
    static inline std::unique_ptr<IPrefsStore> current;
    static inline std::string saveFailure;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool prefsReset = engine::ResetRegistry::Add(&Prefs::ResetForTests);

} // namespace engine
