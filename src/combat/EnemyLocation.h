#pragma once
// Whether an enemy can be seen, and its arrow at the screen edge when it
// cannot. Every frame of a normal level, an awake, living enemy whose centre
// is out of view takes an arrow from the panel (shown from the next frame,
// when it is first placed) and moves it; one that is dormant, dead or in view
// gives its arrow back. The same visibility test tells body removal when a
// dead enemy is out of sight.
//
// Visible: the centre of the body's bounds lies in front of the camera and
// inside the view, with a margin of screenOffset of the screen width to the
// left and right (so a figure half out of the side still counts as seen).
// Body removal asks the wider question, whether any part of it is in view.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class EnemyBehaviour;
namespace engine {
class Camera;
class SkinnedMeshRenderer;
} // namespace engine

class EnemyLocation : public engine::Behaviour {
public:
    float screenOffset = 0.1f;
    engine::Ref<engine::SkinnedMeshRenderer> mesh;
    int indicatorIndex = 0;  // the arrow's handle; 0 = none
    engine::Ref<EnemyBehaviour> enemyBehaviour;
    bool isEnable = false;

    // The visibility test of a viewport point (x, y across the view, z its depth).
    static bool IsInView(const engine::Vec3& viewport, float screenOffset);
    bool IsVisible() const;
    // Whether any of the body can be seen: its centre by IsVisible, or any
    // part of its bounds inside the view. Body removal asks this, so a body
    // whose centre has just left the screen while its limbs still show does
    // not vanish in front of the player.
    bool IsBodyInSight() const;
    bool IsNeedCheck() const;
    engine::Vec3 GetCenterPosition() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Release();
};
