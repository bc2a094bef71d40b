#pragma once
// Turns a level's data into its scene: the static geometry, the route
// (LevelWayPoints with one child per segment, ElevatorWayPoints whose first
// child holds the elevator route), the Elevator, "EnemyZones" with one child
// per zone in route order, the props, the rig with its camera and hand, and
// the scene's LevelGenerator and MaterialManager.
#include "content/LevelData.h"

namespace engine {
class GameObject;
}

namespace content {

class LevelBuilder {
public:
    // Builds into the active scene; returns the level's root object.
    static engine::GameObject* Build(const LevelData& level);
};

// Registers the boot scene and the level scenes (read from their files) with
// the scene manager.
void RegisterGameScenes();

} // namespace content
