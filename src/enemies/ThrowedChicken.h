#pragma once
// A live chicken a thrower tosses onto the ground in front of itself. It
// flies tumbling, lands, lies for a moment, hops up turning to face the
// player and, back on the ground, wakes as an enemy of the current zone (it
// joined the zone's list when thrown, so the zone is not done until it
// dies). Until it has landed it is not an attacker: its leap (ChickenJump)
// waits for the activation like every zone enemy's walk.
//
// It stands on its own rather than on the thrown-object base, whose
// creation step (kinematic body, listening to the super flick) and
// collision rule (hurting the player) a chicken does not want.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Rigidbody;
class Transform;
}
class CustomGravity;

class ThrowedChicken : public engine::Behaviour {
public:
    enum class ChickenState { None = 0, Fly = 1, TryStandUp = 2, EndStandUp = 3 };

    float standUpDelay = 0.5f;
    bool isReady = false;
    engine::Ref<engine::Transform> moveTarget;
    engine::Ref<engine::Transform> Source;
    engine::Vec3 sourcePosition{0};  // the floor under the thrower at the moment of the throw
    // Height of the chicken's origin (the middle of its body) above its feet:
    // it has landed when its feet are down at the thrower's floor.
    float footHeight = 0;
    ChickenState state = ChickenState::None;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<CustomGravity> customGravity;

    // Colliders come on this long after the throw, clear of the thrower's body.
    static constexpr float collidersDelay = 0.5f;
    // The hop that gets it back on its feet.
    static constexpr float hopSpeed = 2.0f;
    // A chicken that stops falling above its thrower's height (on a crate,
    // or thrown by one whose position is its feet) counts as landed once it
    // has not fallen for this long.
    static constexpr float restingWake = 0.25f;

    // The thrower's toss: a spot just in front of the thrower (2 ahead, 1 up
    // from the floor it stands on, up to 1 to either side), on an arc of 20
    // to 39 degrees.
    void ThrowToTarget(engine::Transform* target, engine::Transform* source);
    // A toss to a chosen landing spot on an arc of the given angle.
    void ThrowTo(engine::Transform* target, engine::Transform* source, const engine::Vec3& landing, float angleDegrees);

    void Update() override;

    // Where `source` stands: the floor under it (a figure's origin is its
    // pelvis, not its feet), or its own position over no floor.
    static engine::Vec3 FloorUnder(const engine::Transform& source);

private:
    bool Landed() const;
    void Ready();
    float restTime = 0;
};
