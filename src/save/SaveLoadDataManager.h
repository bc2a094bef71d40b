#pragma once
// The save store as the game uses it: typed records under save keys.
//
// A save key "Score" is stored under the preference-store key "ScoreSave"
// (additionalName is appended). Every key written through this facade is listed
// once, in order of first writing, in the index under "KostulSaveKeys".
//
// Loading never fails: a missing or unreadable value gives the default of T
// (for a record that may be absent, load std::optional<Record>; an empty
// optional means "no record", and the owner then creates its default one).
//
// Values handed over by a synchronisation (OnSyncComplete) override the store
// on every load of their key until the next synchronisation.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/app/Log.h"
#include "save/EasyDeserializer.h"
#include "save/EasySerializer.h"
#include "save/ISaveLoadDataManager.h"
#include "platform/core/ResetRegistry.h"

namespace Save {

class SaveLoadDataManager {
public:
    static constexpr std::string_view additionalName = "Save";
    static constexpr std::string_view keysIndexKey = "KostulSaveKeys";

    // Stores text unchanged under key + "Save" and records that key in the index.
    static void Save(const std::string& key, const std::string& data);

    // Strings are stored unchanged; everything else as its JSON text.
    template <class T>
    static void Save(const std::string& key, const T& data) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            Save(key, std::string(std::string_view(data)));
        } else {
            Save(key, EasySerializer::Serialize(data));
        }
    }

    // The override for key if there is one, else the stored text ("" if absent).
    static std::string Load(const std::string& key);

    // The stored value as T. Empty text gives T{}; unreadable text is logged
    // and gives T{}. A string comes back exactly as it was saved.
    template <class T>
    static T Load(const std::string& key) {
        try {
            std::string text = Load(key);
            if constexpr (std::is_same_v<T, std::string>) {
                return text;
            } else {
                if (text.empty()) return T{};
                return EasyDeserializer::Deserialize<T>(text);
            }
        } catch (const std::exception& e) {
            FLICK_LOG("Error: cannot load " << key << ": " << e.what());
            return T{};
        }
    }

    static void RemoveKey(const std::string& key);
    static void ClearAll();

    // Remembers onComplete for the next synchronisation.
    static void SyncSave(std::function<void()> onComplete);
    // Takes the synchronised values (save key → JSON text; none means an empty
    // map) as overrides, then runs and forgets the remembered completion.
    // Texts that are not valid JSON are logged and left out.
    static void OnSyncComplete(const std::optional<std::map<std::string, std::string>>& saveData);

    // The back-end; a PrefsSaveLoadDataManager is created at first use.
    static ISaveLoadDataManager& DataSaver();
    static void SetDataSaver(std::unique_ptr<ISaveLoadDataManager> saver);

    // Fresh state for the test fixture: back-end recreated on next use, no overrides.
    static void ResetForTests();

private:
    static void RecordKey(const std::string& storeKey);

    static inline std::unique_ptr<ISaveLoadDataManager> dataSaver;
    static inline std::map<std::string, std::string> overridedSaves;
    static inline std::function<void()> onComplete;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool saveLoadDataManagerReset = engine::ResetRegistry::Add(&SaveLoadDataManager::ResetForTests);

} // namespace Save
