#pragma once
// A test scene for the renderer, the interface and the input path, shown in
// the window until the level flow exists, and the characters it is made of:
// black capsule stickmen, coloured men and women, the first-person hand.
// The builders are plain functions over the engine layer, the same way the
// game's prefabs are.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Color.h"

namespace engine {

// The showcase: floor, props, a stickman, a man and a woman, the hand, a
// world label, particles and an interface (title, progress bar, coin
// counter, button). Usable as a scene builder:
//   SceneManager::RegisterBuilder("Showcase", BuildShowcaseScene);
void BuildShowcaseScene(Scene& scene);
void BuildShowcaseScene();

// A heavier scene for the frame benchmark: characters in rows, particles
// and a screen full of interface.
void BuildBenchmarkScene(int characters, int particles, bool fullInterface);

// Character prefabs: 12 rigid parts each, standing at pos facing yaw degrees.
GameObject* BuildStickman(Transform* parent, Vec3 pos, float yawDegrees);
struct PersonLook {
    Color skin = Color32(255, 205, 170);
    Color hair = Color32(70, 45, 30);
    Color shirt = Color32(60, 140, 240);
    Color pants = Color32(50, 55, 80);
    Color shoes = Color32(40, 40, 45);
    bool woman = false;
};
GameObject* BuildPerson(Transform* parent, Vec3 pos, float yawDegrees, const PersonLook& look);
// The large first-person hand, for a parent at the camera.
GameObject* BuildHand(Transform* cameraParent, Color skin = Color32(255, 200, 160), Color sleeve = Color32(255, 120, 60));

} // namespace engine
