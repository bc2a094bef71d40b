#pragma once
// The simpler aiming controller: turns a hand transform straight from mouse
// drags, at peakSpeed degrees per pixel, within fixed limits. Kept for scenes
// that want the hand itself to aim rather than the camera.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class MoveController;

class HandController : public engine::Behaviour {
public:
    bool IsWork = true;
    float peakSpeed = 0.1f;
    engine::Ref<engine::Transform> hand;
    engine::Vec3 Val{0};
    engine::Vec2 ClickPosition{0}, CurrentPosition{0}, LastPosition{0}, lastPosForDelta{0};
    engine::Vec2 minMaxX{-17, 10}, minMaxY{-32, 8};
    static inline float CurrentSensitivity = 0.1f;
    static constexpr float MinSensitivity = 0.05f;
    static constexpr float MaxSensitivity = 0.25f;

    void ResetRotation();
    void OnCloseSkillsPanel() { IsWork = true; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<MoveController> mover;
};
