#pragma once
// Aiming: a drag on the screen turns the camera within pitch and yaw limits.
// The turn is measured from where the press began, so the view follows the
// finger and stays where the drag left it. The route resets the view at the
// start of every segment; the death sequence turns it to the killer.
//
// The view eases towards the aim the drag asks for over a few frames (a flick
// of the finger never snaps it 15 degrees in one frame), a hit on the player
// kicks it aside for a moment, and on a non-stop bonus run it drifts back to
// the route's direction while nobody drags, so it never rests on a blank wall.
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
    // Time constant of the view's easing towards the aim, seconds: about 90 %
    // of a turn is done within 0.1 s.
    static constexpr float aimSmoothing = 0.045f;
    // Bonus runs: seconds after the finger lifts before the view drifts back
    // to the route's direction, and the drift's time constant.
    static constexpr float recentreDelay = 0.35f;
    static constexpr float recentreSmoothing = 0.45f;
    // A hit's kick of the view (degrees of pitch up and yaw away from the
    // blow) and how quickly it wears off (time constant, seconds).
    static constexpr float pushPitch = 6.0f;
    static constexpr float pushYaw = 5.0f;
    static constexpr float pushSmoothing = 0.12f;
    // Culling mask of the player's camera: every named layer (see Layers.h).
    static constexpr uint32_t cullingMask = 950007;

    void ResetRotation();
    void LooKAtPosition(const engine::Vec3& position, std::function<void()> onComplete);
    void SetDefaultMinMax();
    void SetHorizontalMinMax(engine::Vec2 minMax) { minMaxY = minMax; }
    // Current local (pitch, yaw) in degrees, 0..360.
    engine::Vec2 GetCurrentRotation() const;
    // The (pitch, yaw) the view is easing towards, within the limits.
    engine::Vec2 TargetRotation() const;
    // Kicks the view away from a blow that came from this world position.
    void PushFrom(const engine::Vec3& source);
    // The kick still on the view, (pitch, yaw) degrees.
    engine::Vec2 Push() const { return push; }

    void Start() override;
    void Update() override;

private:
    void RecordStart();
    void Rotate();
    engine::Vec2 PointerFraction() const;
    // Bonus runs: folds the finished drag into lastRotation and eases it to 0.
    void Recentre();
    engine::TweenHandle viewTween;
    engine::Vec2 push{0};         // kick added on top of the aim
    engine::Vec2 appliedPush{0};  // the part of it the transform holds now
    float releasedFor = 0;        // seconds since the finger lifted
};
