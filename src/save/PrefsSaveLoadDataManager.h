#pragma once
// The save back-end on the engine's preference store (engine::Prefs), looked
// up on every call so that whichever store the app installed is used.
#include "save/ISaveLoadDataManager.h"

namespace Save {

class PrefsSaveLoadDataManager final : public ISaveLoadDataManager {
public:
    void Save(const std::string& key, const std::string& data) override;
    std::string Load(const std::string& key) override;
    void RemoveKey(const std::string& key) override;
    void ClearAll() override;
    void RemoveKeys(const std::vector<std::string>& keys) override;
};

} // namespace Save
