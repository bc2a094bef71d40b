/*
 * Turns save keys into store keys and keeps the index of what has been written. A save goes
 * through DataSaver to the back-end and then into RecordKey; a load looks in overridedSaves before
 * it asks the back-end. The state is static, so all callers share one back-end, one set of
 * overrides and one pending completion.
 */
#include "save/SaveLoadDataManager.h"

#include <algorithm>
#include <vector>

#include "save/PrefsSaveLoadDataManager.h"

namespace Save {

ISaveLoadDataManager& SaveLoadDataManager::DataSaver() {
    if (!dataSaver) dataSaver = std::make_unique<PrefsSaveLoadDataManager>();
    return *dataSaver;
}

void SaveLoadDataManager::SetDataSaver(std::unique_ptr<ISaveLoadDataManager> saver) { dataSaver = std::move(saver); }

void SaveLoadDataManager::ResetForTests() {
    dataSaver.reset();
    overridedSaves.clear();
    onComplete = nullptr;
}

void SaveLoadDataManager::Save(const std::string& key, const std::string& data) {
    std::string storeKey = key + std::string(additionalName);
    DataSaver().Save(storeKey, data);
    RecordKey(storeKey);
}

void SaveLoadDataManager::RecordKey(const std::string& storeKey) {
    const std::string indexKey(keysIndexKey);
    std::string text = DataSaver().Load(indexKey);
    std::vector<std::string> keys;
    if (!text.empty()) {
        try {
            keys = Decode<std::vector<std::string>>(text);
        } catch (const std::exception& e) {
            FLICK_LOG("Error: key index unreadable, starting it again: " << e.what());
            keys.clear();
        }
    }
    if (std::find(keys.begin(), keys.end(), storeKey) != keys.end()) return;
    keys.push_back(storeKey);
    // Written through the back-end directly: going through Save would append the suffix to the
    // index key and enter RecordKey again from inside itself.
    DataSaver().Save(indexKey, EasySerializer::Serialize(keys));
}

std::string SaveLoadDataManager::Load(const std::string& key) {
    auto it = overridedSaves.find(key);
    if (it != overridedSaves.end()) return it->second;
    return DataSaver().Load(key + std::string(additionalName));
}

void SaveLoadDataManager::RemoveKey(const std::string& key) { DataSaver().RemoveKey(key + std::string(additionalName)); }

void SaveLoadDataManager::ClearAll() { DataSaver().ClearAll(); }

void SaveLoadDataManager::SyncSave(std::function<void()> complete) { onComplete = std::move(complete); }

void SaveLoadDataManager::OnSyncComplete(const std::optional<std::map<std::string, std::string>>& saveData) {
    overridedSaves.clear();
    if (saveData) {
        for (const auto& [key, json] : *saveData) {
            try {
                // The right side is evaluated before the map entry is created (C++17), so a text
                // that throws leaves no empty override hiding the stored value.
                overridedSaves[key] = CompactJson(json);
            } catch (const std::exception& e) {
                FLICK_LOG("Error: synchronised value for " << key << " is not JSON: " << e.what());
            }
        }
    }
    // Moved out and cleared before the call, so a completion that calls SyncSave again keeps its
    // new registration.
    auto complete = std::move(onComplete);
    onComplete = nullptr;
    if (complete) complete();
}

} // namespace Save
