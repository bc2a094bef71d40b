#pragma once
// A test scene for the renderer, the interface and the input path, and the
// characters it is made of: black capsule stickmen, coloured men and women,
// the first-person hand. The windowed renderer test, the advertisement view's
// screenshot and the render benchmark draw it. The builders are plain
// functions over the engine layer and the game's art helpers.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Color.h"

namespace showcase {

// The showcase: floor, props, a stickman, a man and a woman, the hand, a
// world label, particles and an interface (title, progress bar, coin
// counter, button). Usable as a scene builder:
//   SceneManager::RegisterBuilder("Showcase", BuildShowcaseScene);
void BuildShowcaseScene(engine::Scene& scene);
void BuildShowcaseScene();

// A heavier scene for the frame benchmark: characters in rows, particles
// and a screen full of interface.
// Without world, only the interface: no camera, scenery or hand.
void BuildBenchmarkScene(int characters, int particles, bool fullInterface, bool world = true);
// The benchmark's screen full of interface: a grid of cards with icons and labels.
void BuildInterfaceGrid();

// Character prefabs: 12 rigid parts each, standing at pos facing yaw degrees.
engine::GameObject* BuildStickman(engine::Transform* parent, engine::Vec3 pos, float yawDegrees);
struct PersonLook {
    engine::Color skin = engine::Color32(255, 205, 170);
    engine::Color hair = engine::Color32(70, 45, 30);
    engine::Color shirt = engine::Color32(60, 140, 240);
    engine::Color pants = engine::Color32(50, 55, 80);
    engine::Color shoes = engine::Color32(40, 40, 45);
    bool woman = false;
};
engine::GameObject* BuildPerson(engine::Transform* parent, engine::Vec3 pos, float yawDegrees, const PersonLook& look);
// The large first-person hand, for a parent at the camera.
engine::GameObject* BuildHand(engine::Transform* cameraParent, engine::Color skin = engine::Color32(255, 200, 160), engine::Color sleeve = engine::Color32(255, 120, 60));

} // namespace showcase
