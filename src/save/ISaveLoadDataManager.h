#pragma once
// The back-end of the save store. Keys here are preference-store keys, that is
// save keys with their "Save" suffix already appended.
#include <string>
#include <vector>

namespace Save {

class ISaveLoadDataManager {
public:
    virtual ~ISaveLoadDataManager() = default;
    virtual void Save(const std::string& key, const std::string& data) = 0;
    // The stored text, or the empty string when the key is absent.
    virtual std::string Load(const std::string& key) = 0;
    virtual void RemoveKey(const std::string& key) = 0;
    virtual void ClearAll() = 0;
    // Removes each listed key; an empty list does nothing.
    virtual void RemoveKeys(const std::vector<std::string>& keys) = 0;
};

} // namespace Save
