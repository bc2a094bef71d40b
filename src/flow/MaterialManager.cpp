/*
 * Looks up shared materials by kind and puts them on interface images. A lookup goes through one
 * cached manager, searched for when none is held, and hands out the manager's own shared pointer,
 * so a change made to a returned material shows for every holder.
 */
#include "flow/MaterialManager.h"

#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"

using namespace engine;

MaterialManager* MaterialManager::Instance() {
    if (!_instance) _instance = FindObjectOfType<MaterialManager>();
    return _instance.Get();
}

std::shared_ptr<Material> MaterialManager::GetMaterial(MaterialType type) {
    MaterialManager* m = Instance();
    if (!m) return nullptr;
    switch (type) {
        case MaterialType::GrayScale: return m->grayScaleMaterial;
        case MaterialType::DefaultSpriteMaterial: return m->defaultSpriteMaterial;
        case MaterialType::GrayScaleStickMan: return m->GrayScaleStickManMaterial;
        case MaterialType::NakedMan: return m->NakedMan;
        case MaterialType::NakedWoman: return m->NakedWoman;
        default: return nullptr;
    }
}

// Each call creates new materials and replaces the manager's pointers; whoever already holds an
// old one keeps it.
void MaterialManager::FillDefaults(MaterialManager& m) {
    m.grayScaleMaterial = Material::Create(ShaderKind::Unlit, Colors::white, "GrayScale");
    m.grayScaleMaterial->SetInt("_grayScale", 1);
    m.defaultSpriteMaterial = Material::Create(ShaderKind::Unlit, Colors::white, "DefaultSprite");
    m.GrayScaleStickManMaterial = Material::Create(ShaderKind::Lit, Color(0.55f, 0.55f, 0.58f, 1), "GrayScaleStickMan");
    m.GrayScaleStickManMaterial->SetInt("_grayScale", 1);
    m.NakedMan = Material::Create(ShaderKind::Lit, Color(0.96f, 0.78f, 0.64f, 1), "NakedMan");
    m.NakedWoman = Material::Create(ShaderKind::Lit, Color(0.98f, 0.8f, 0.7f, 1), "NakedWoman");
}

// MaterialType::None, or a scene without a manager, clears the image's material, the same outcome
// as SetNormalState.
void UiMaterialsExtension::SetGrayScaleState(Image& image, MaterialType type) {
    image.material = MaterialManager::GetMaterial(type);
}

void UiMaterialsExtension::SetNormalState(Image& image) { image.material.reset(); }
