#pragma once
// The game's sprite lookup by name, over the resource folder "Sprites".
// Initialization lists the folder once; each picture is decoded the first
// time somebody asks for it, so a headless run never decodes any.
#include <memory>
#include <set>
#include <string>

#include "platform/core/ResetRegistry.h"

namespace engine {
class Sprite;
}

class SpriteManager {
public:
    static void Initialization();
    // The sprite, or nullptr (logged "No sprite " + name) for an empty or unknown name.
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& spriteName);
    static bool Has(const std::string& spriteName);
    static void ResetForTests();

private:
    static inline bool initialized = false;
    static inline std::set<std::string> names;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool spriteManagerReset = engine::ResetRegistry::Add(&SpriteManager::ResetForTests);
