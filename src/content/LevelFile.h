#pragma once
// Reads and checks level data files. A malformed or inconsistent file is
// rejected with one message naming the file, the place in it and the problem,
// e.g. "Level3.json: zones[2].enemies[0].type: unknown enemy type \"Ninja\"".
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "content/LevelData.h"

namespace content {

class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelFile {
public:
    // Limits that keep a hostile or mistaken file from taking the game down:
    // a file larger than this is not read; a level with more objects (pieces,
    // stair steps, waypoints, enemies, props, decoys) is not built.
    static constexpr uintmax_t maxFileBytes = 4u << 20;
    static constexpr size_t maxObjects = 20000;
    static constexpr int maxSteps = 400;
    // No coordinate or size beyond this many metres from the origin.
    static constexpr float maxCoordinate = 100000.0f;

    // Parses JSON text; fileName is used in messages and must match the scene name.
    static LevelData Parse(const std::string& text, const std::string& fileName);
    static LevelData Load(const std::filesystem::path& path);
    // The folder of level files (assets/levels) and the path of a scene's file.
    static std::filesystem::path Folder();
    static std::filesystem::path PathFor(const std::string& sceneName);
    // Every scene the game ships: Level0..Level39 and Level0b..Level6b.
    static std::vector<std::string> ShippedSceneNames();
};

} // namespace content
