/*
 * Implements the in-memory preference table and the access point to whichever store is current.
 * Prefs owns that store and makes a memory one when none is installed, so Instance can return a
 * reference without a null case.
 */
#include "platform/prefs/PrefsStore.h"

#include <cstdio>

#include "platform/app/Log.h"

namespace engine {

bool MemoryPrefsStore::Set(const std::string& key, const std::string& value) {
    values[key] = value;
    return true;
}

std::string MemoryPrefsStore::Get(const std::string& key) const {
    auto it = values.find(key);
    // An absent key and a stored empty string look the same here; HasKey tells them apart.
    return it == values.end() ? std::string() : it->second;
}

std::vector<std::pair<std::string, std::string>> MemoryPrefsStore::Entries() const {
    return {values.begin(), values.end()};
}

bool MemoryPrefsStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void MemoryPrefsStore::DeleteKey(const std::string& key) { values.erase(key); }

void MemoryPrefsStore::DeleteKeys(const std::vector<std::string>& keys) {
    for (const auto& k : keys) values.erase(k);
}

void MemoryPrefsStore::DeleteAll() { values.clear(); }

IPrefsStore& Prefs::Instance() {
    if (!current) current = std::make_unique<MemoryPrefsStore>();
    return *current;
}

void Prefs::Set(std::unique_ptr<IPrefsStore> store) {
    // The previous store is destroyed here, so references obtained earlier from Instance must not
    // be used afterwards.
    current = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}

void Prefs::ResetForTests() {
    current = std::make_unique<MemoryPrefsStore>();
    saveFailure.clear();
}

void Prefs::ReportSaveFailure(const std::string& why) {
    FLICK_LOG("Preference store: progress cannot be saved: " << why);
    // Every failure is logged, but only the first reason is kept and printed, until ResetForTests
    // clears it.
    if (!saveFailure.empty()) return;
    saveFailure = "progress cannot be saved: " + why;
    std::fprintf(stderr, "flick: %s\n", saveFailure.c_str());
}

} // namespace engine
