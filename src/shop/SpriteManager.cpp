/*
 * Keeps a set of the picture names found in the folder and checks it before asking the sprite
 * library, so an unknown name never reaches the loader. Lookups list the folder themselves if
 * nobody has yet.
 */
#include "shop/SpriteManager.h"

#include <filesystem>

#include "platform/app/App.h"
#include "platform/app/Log.h"
#include "platform/render/Sprite.h"

void SpriteManager::Initialization() {
    if (initialized) return;
    initialized = true;
    names.clear();
    std::error_code ec;
    const auto folder = engine::App::ResourceDir() / "Sprites";
    // Errors go to ec instead of being thrown: an unreadable folder leaves the set empty, and it
    // is not listed again until ResetForTests.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".png") names.insert(it->path().stem().string());  // first of a name wins
    }
}

bool SpriteManager::Has(const std::string& spriteName) {
    Initialization();
    return names.count(spriteName) > 0;
}

std::shared_ptr<engine::Sprite> SpriteManager::GetSprite(const std::string& spriteName) {
    Initialization();
    if (spriteName.empty() || !names.count(spriteName)) {
        FLICK_LOG("No sprite " << spriteName);
        return nullptr;
    }
    return engine::SpriteLibrary::Get(spriteName);
}

void SpriteManager::ResetForTests() {
    initialized = false;
    names.clear();
}
