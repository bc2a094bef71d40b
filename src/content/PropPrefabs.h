#pragma once
// The level props a level file places besides doors: fans, glass panes,
// breakable walls, fire extinguishers, electric boxes, pick-ups and energy
// detectors. Each stands on the floor at the prop's position, turned by its
// rotation; `size` scales the part the level file means (see
// assets/levels/README.md).
#include "content/LevelData.h"

namespace engine {
class GameObject;
class Transform;
}

namespace content {

// The physics layer of the shards of broken props: they collide with the
// scenery and each other, not with enemies, animals or the rig.
constexpr int kDebrisLayer = 14;

// Builds the prop of any kind but Door.
engine::GameObject* MakeProp(const PropData& prop, engine::Transform* parent);

engine::GameObject* MakeFan(const PropData& prop, engine::Transform* parent);
engine::GameObject* MakeGlass(const PropData& prop, engine::Transform* parent, bool wall);
engine::GameObject* MakeExtinguisher(const PropData& prop, engine::Transform* parent);
engine::GameObject* MakeElectricBox(const PropData& prop, engine::Transform* parent);
engine::GameObject* MakePickup(const PropData& prop, engine::Transform* parent);
engine::GameObject* MakeEnergyDetector(const PropData& prop, engine::Transform* parent);

} // namespace content
