#pragma once
// Prefabs: factory functions that build the game's objects with the scene-data
// values their behaviours expect as defaults. The level builder calls them
// for every object a level file places.
#include <memory>

#include "content/LevelData.h"

namespace engine {
class GameObject;
class Transform;
class Material;
class Camera;
}

namespace content {

// The level's shared materials, one per palette slot, recoloured by the
// level's style (LevelGenerator).
struct LevelMaterials {
    std::shared_ptr<engine::Material> floor, wall, accent, trim, dark, light;
    std::shared_ptr<engine::Material> ForSlot(const std::string& slot) const;
};
LevelMaterials MakeLevelMaterials();

// The five styles' colours for each palette slot (RGBA).
struct StylePalette {
    const char* style;
    uint32_t floor, wall, accent, trim, dark, light;
};
const StylePalette& PaletteFor(const std::string& style);

// A piece of static scenery with its renderer and (for solid pieces) collider.
engine::GameObject* MakePiece(const PieceData& piece, engine::Transform* parent, const LevelMaterials& mats);

// The player rig at floor level: the route mover, a kinematic body, the
// player's death state, the camera at eye height with the aiming controller
// and the camera shake, the hand and the leg, the flick and ready zones
// ahead of the view, the contact and bite triggers round the body, and the
// screen's damage flash.
struct Rig {
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
};
Rig MakeRig(const Pose& pose);
constexpr float kEyeHeight = 1.6f;
// The player's field of view across the screen, degrees.
constexpr float kViewWidthDegrees = 66.0f;

// The elevator at the end of the route (or a decoy along the way).
engine::GameObject* MakeElevator(const Pose& pose, bool decoy, engine::Transform* parent);
// A door across the route.
engine::GameObject* MakeDoor(const PropData& prop, engine::Transform* parent);

// An enemy of the given kind standing at the data's floor position under its
// zone: a stickman, man or woman ragdoll with its whole behaviour set (see
// EnemyPrefabs.h).
engine::GameObject* MakeEnemy(const EnemyData& enemy, engine::Transform* zone);

} // namespace content
