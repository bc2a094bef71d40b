/*
 * When the level starts, picks the material entries that match its style or number and writes
 * their textures and colours into the materials.
 */
#include "flow/LevelGenerator.h"

#include "flow/LevelsManager.h"
#include "platform/app/Log.h"
#include "platform/render/Material.h"

using namespace engine;

std::vector<const GeneratorMaterial*> LevelGenerator::EntriesFor(int levelIndex) const {
    std::vector<const GeneratorMaterial*> out;
    if (levelStyleType != LevelStyleType::ByLevelGenerate) {
        for (const auto& g : generatorMaterials)
            if (g.Type == levelStyleType) {
                out.push_back(&g);
                return out;
            }
        FLICK_LOG("level style " << static_cast<int>(levelStyleType) << " has no entry");
        return out;
    }
    // Ranges are matched against the level's last digit: level 23 gives 3. Adding 10 keeps a
    // negative index in 0 to 9, so -1 gives 9.
    const int p = ((levelIndex % 10) + 10) % 10;
    for (const auto& g : generatorMaterials)
        for (const auto& [x, y] : g.LevelIndexes)
            if (x <= p && p <= y) {
                out.push_back(&g);
                // Leaves only the range loop: overlapping ranges add an entry once, and later
                // entries can still match.
                break;
            }
    return out;
}

void LevelGenerator::Apply(const GeneratorMaterialData& d) {
    if (!d.Material) return;
    const auto& prop = d.materialPropertyData;
    if (prop.Texture) d.Material->mainTexture = prop.Texture;
    const uint8_t* c = prop.Color32;
    // Four zero bytes mean no colour is set, so the material keeps its own.
    if (c[0] || c[1] || c[2] || c[3]) d.Material->color = Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

void LevelGenerator::Start() {
    for (const GeneratorMaterial* g : EntriesFor(LevelsManager::CurrentLevel()))
        for (const auto& d : g->MaterialData) Apply(d);
}
