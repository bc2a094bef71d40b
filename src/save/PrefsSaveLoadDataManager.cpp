/*
 * Forwards the save store's calls to the engine's preference store, passing keys and data on
 * unchanged and keeping no state of its own.
 */
#include "save/PrefsSaveLoadDataManager.h"

#include "platform/prefs/PrefsStore.h"

namespace Save {

void PrefsSaveLoadDataManager::Save(const std::string& key, const std::string& data) {
    engine::Prefs::Instance().Set(key, data);
}

std::string PrefsSaveLoadDataManager::Load(const std::string& key) { return engine::Prefs::Instance().Get(key); }

void PrefsSaveLoadDataManager::RemoveKey(const std::string& key) { engine::Prefs::Instance().DeleteKey(key); }

void PrefsSaveLoadDataManager::ClearAll() { engine::Prefs::Instance().DeleteAll(); }

void PrefsSaveLoadDataManager::RemoveKeys(const std::vector<std::string>& keys) {
    // Returns before the store is even looked up, which keeps the interface's rule for empty
    // lists.
    if (keys.empty()) return;
    engine::Prefs::Instance().DeleteKeys(keys);
}

} // namespace Save
