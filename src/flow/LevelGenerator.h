#pragma once
// Dresses a level in its style: recolours (or retextures) the level's shared
// materials on its first frame, either with the scene's fixed style or, with
// ByLevelGenerate, by the level's position within its block of ten.
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {
class Material;
class Texture;
}

enum class LevelStyleType { ByLevelGenerate = 0, Green = 1, Orange = 2, Blue = 3, Violet = 4, Aqua = 5 };

struct GeneratorMaterialPropertyData {
    std::shared_ptr<engine::Texture> Texture;
    uint8_t Color32[4] = {0, 0, 0, 0};  // RGBA; all zero means "no colour"
};

struct GeneratorMaterialData {
    std::shared_ptr<engine::Material> Material;
    GeneratorMaterialPropertyData materialPropertyData;
};

struct GeneratorMaterial {
    LevelStyleType Type = LevelStyleType::ByLevelGenerate;
    std::vector<std::pair<int, int>> LevelIndexes;  // inclusive ranges of positions in a block of ten
    std::vector<GeneratorMaterialData> MaterialData;
};

class LevelGenerator : public engine::Behaviour {
public:
    LevelStyleType levelStyleType = LevelStyleType::ByLevelGenerate;
    std::vector<GeneratorMaterial> generatorMaterials;

    void Start() override;
    // The style entries that apply to a level index, in application order.
    std::vector<const GeneratorMaterial*> EntriesFor(int levelIndex) const;
    static void Apply(const GeneratorMaterialData& data);
};
