#pragma once
// Moves the player rig along the level's route, one segment at a time, on a
// Catmull-Rom path through the segment's waypoints, turning to face the way
// it goes. A segment that ends at an enemy zone stops the rig until the zone
// sends it on (MoveNext); any other segment leads straight into the next.
// After the last segment the rig takes the elevator's route, and arriving
// there hands over to the elevator, which ends the level.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

class HandControllerNew;
class WayPoint;
namespace engine {
class Animator;
}

class MoveController : public engine::Behaviour {
public:
    engine::Event<> OnStartMove;
    engine::Event<> OnEndMove;

    int currentIndex = 0;
    std::vector<engine::Ref<WayPoint>> levelWayPints;
    engine::TweenHandle tweenPath;
    engine::Quat lastRotation{1, 0, 0, 0};
    bool isLastLevelWayPoint = false;
    engine::Ref<HandControllerNew> hand;
    engine::Ref<engine::Animator> handAnim;
    float lastPointSpeed = 1;
    bool blockRotation = false;

    // Units per second at speed factor 1.
    static constexpr float baseSpeed = 5.0f;
    // Facing above this (cosine) starts at once; below it the rig turns first.
    static constexpr float straightAhead = 0.9f;
    static constexpr float turnSeconds = 0.5f;

    void StartMove(int index);
    void MoveNext();
    void PauseMove();
    void ContinueMove();
    void BlockRotation() { blockRotation = true; }
    void UnBlockRotation() { blockRotation = false; }
    bool IsMoving() const { return tweenPath.IsPlaying(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Move();
    void OnWayPointChange(int index);
    void OnUpdatePath();
    void EndMove();
    void SetFpsMove(bool on);
};

// Drifts its object forward on its own, with critically damped smoothing.
class MoveForward : public engine::Behaviour {
public:
    float smoothTime = 0.5f;  // kept for the scene data; the drift uses a fixed 0.5 s
    engine::Vec3 velocity{0};
    void Update() override;
};
