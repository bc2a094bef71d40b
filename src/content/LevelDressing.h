#pragma once
// The look of a level beyond its playable boxes: patterned floors, walls
// with skirting, cornices and windows, the level's boxes turned into sofas,
// desks, crates and shelves, free-standing plants, lamps and shelves along
// the walls, the ground and a horizon all round, and for the climax levels a
// mood light and a banner over the last fight.
//
// Dressing is decoration only: it has no colliders, so the route, the
// walkable mesh, flicks and ragdolls are exactly those of the level's own
// pieces. Free-standing pieces keep clear of the route, the enemies, the
// lines the player aims along, the props and the elevators (PlanDecor).
// Everything is merged into two meshes per reveal group (lit and glowing),
// two draw calls however busy the level.
#include <functional>
#include <string>
#include <vector>

#include "content/LevelData.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}

namespace content {

// The style a level is drawn in: its own, or for ByLevelGenerate the one its
// place in its block of ten picks (as LevelGenerator does).
std::string ResolvedStyle(const LevelData& level, int levelIndex);
// The four climax scenes: the last fight of each block of ten.
bool IsClimaxScene(const std::string& sceneName);

// A free-standing piece of dressing: where it stands and how far it reaches.
struct DecorSpot {
    engine::Vec3 position{0};
    float radius = 0.4f;
    float height = 1.2f;
    std::string what;  // "plant", "lamp", "shelf", ...
};
// Where the free-standing pieces go: along the walls, clear of play.
std::vector<DecorSpot> PlanDecor(const LevelData& level, const std::string& style);
// How near play may come to a free-standing piece (the rules PlanDecor keeps).
constexpr float kDecorClearOfRoute = 1.6f;
constexpr float kDecorClearOfEnemies = 1.3f;
constexpr float kDecorClearOfAimLines = 0.7f;
constexpr float kDecorClearOfProps = 1.6f;

struct DressingInfo {
    int meshes = 0;
    int triangles = 0;
    int decor = 0;
};
// Builds the dressing. `groupParent(name)` gives the object a reveal group's
// pieces hang under (empty name: the level's own geometry).
engine::GameObject* DressLevel(const LevelData& level, const std::string& style, engine::Transform* parent,
                               const std::function<engine::Transform*(const std::string&)>& groupParent,
                               DressingInfo* info = nullptr);

// The climax mood (sky, fog, sun and ambient) or the everyday one.
void ApplyMood(bool climax);

} // namespace content
