#pragma once
// Aiming: a drag on the screen turns the camera within pitch and yaw limits.
// The turn is measured from where the press began, so the view follows the
// finger and stays where the drag left it. The route resets the view at the
// start of every segment; the death sequence turns it to the killer.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

class HandControllerNew : public engine::Behaviour {
public:
    float sensitivity = 1.35f;
    static constexpr engine::Vec2 defaultMinMaxX{-20, 10};
    static constexpr engine::Vec2 defaultMinMaxY{-40, 40};
    engine::Vec2 minMaxX{-20, 10}, minMaxY{-40, 40};
    float screenWidth = 0, screenHeight = 0;
    float ratio = 1;
    engine::Vec2 inputPosition{0};         // (y / height, x / width) at the press
    engine::Vec2 currentInputPosition{0};  // the same, now
    engine::Vec2 lastRotation{0};          // (pitch, yaw) at the press, within the limits
    bool isClickedNow = false;
    bool blockControll = false;
    bool hasFirstKlick = false;
    // Culling mask of the player's camera: every named layer (see Layers.h).
    static constexpr uint32_t cullingMask = 950007;

    void ResetRotation();
    void LooKAtPosition(const engine::Vec3& position, std::function<void()> onComplete);
    void SetDefaultMinMax();
    void SetHorizontalMinMax(engine::Vec2 minMax) { minMaxY = minMax; }
    // Current local (pitch, yaw) in degrees, 0..360.
    engine::Vec2 GetCurrentRotation() const;

    void Start() override;
    void Update() override;

private:
    void RecordStart();
    void Rotate();
    engine::Vec2 PointerFraction() const;
    engine::TweenHandle viewTween;
};
