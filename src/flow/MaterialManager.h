#pragma once
// Shared materials other parts ask for by kind: the grey-scale look of
// greyed-out buttons and dead stickmen, the default sprite material, and the
// undressed figures of the transformation skills. One per scene that needs it.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Material;
class Image;
}

enum class MaterialType { None = 0, GrayScale = 1, DefaultSpriteMaterial = 2, GrayScaleStickMan = 3, NakedMan = 4, NakedWoman = 5 };

class MaterialManager : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> grayScaleMaterial;
    std::shared_ptr<engine::Material> defaultSpriteMaterial;
    std::shared_ptr<engine::Material> GrayScaleStickManMaterial;
    std::shared_ptr<engine::Material> NakedMan;
    std::shared_ptr<engine::Material> NakedWoman;

    // The material of that kind from the active instance; nullptr for None,
    // unknown kinds, or when no instance exists.
    static std::shared_ptr<engine::Material> GetMaterial(MaterialType type);
    static MaterialManager* Instance();
    // A manager with the game's standard materials (used by the level builder).
    static void FillDefaults(MaterialManager& m);

private:
    static inline engine::Ref<MaterialManager> _instance;
};

// Greys interface images out and back.
namespace UiMaterialsExtension {
void SetGrayScaleState(engine::Image& image, MaterialType type);
void SetNormalState(engine::Image& image);
} // namespace UiMaterialsExtension
