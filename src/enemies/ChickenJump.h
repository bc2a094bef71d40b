#pragma once
// An animal's attack: it walks in (its MoveToTarget) and, once it is within
// leaping range of the player, on screen and with nothing in between, leaps
// on a ballistic arc at a point above the player's rig, biting on contact
// (its PlayerDamager is armed for the leap). After a leap still in range it
// may leap again from where it landed; out of range it walks back to where
// the leap started. Too close, it backs off to its start spot; in range but
// out of view for three seconds, it gives up and goes back there too.
//
// The leap only runs while the animal is its own master: once its body is
// loose (flicked, lifted by a fan, dead) ChickenJump leaves it alone.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Rigidbody;
}
class ChickenPhysic;
class CustomGravity;
class EnemyHealth;
class MoveToTarget;
class PlayerDamager;

class ChickenJump : public engine::Behaviour {
public:
    float minJumDistance = 1;
    float maxJumpDistance = 5;  // drawn from the range below on the first frame
    static constexpr float maxJumpDistanceMin = 2.5f;
    static constexpr float maxJumpDistanceMax = 4.0f;
    float jumpTime = 1.5f;
    float currentJumpTime = 0;
    bool isJumpNow = false;
    bool isCanJump = false;
    bool isGoToPosition = false;
    engine::Vec3 startPosition{0};
    engine::Vec3 beforeJumpPosition{0};
    bool waitForVisible = false;
    static constexpr float waitForVisibleSeconds = 3.0f;
    float waitForVisibleTime = waitForVisibleSeconds;
    // The point leapt at is this far above the player's rig, on an arc this steep.
    static constexpr float aimHeight = 1.5f;
    static constexpr float jumpAngle = 30.0f;
    // The fastest an animal leaves the ground, as fast as a thrower's hardest throw.
    static constexpr float maxLeapSpeed = 12.0f;

    engine::Ref<CustomGravity> customGravity;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Rigidbody> rb;

    void OnDeath();
    // Whether anything but the player or its detectors lies between the
    // animal and its target (the animal's own colliders are looked through).
    bool IsBlockSomething() const;
    // Whether the animal is in the main camera's view (a sliver outside the
    // sides still counts).
    bool IsVisible() const;
    bool IsDistanceForJump(float positionToTarget) const {
        return minJumDistance < positionToTarget && positionToTarget < maxJumpDistance;
    }
    void GoToJumpPosition();
    void GoToStartPosition();

    // The launch velocity that carries a body from `from` to `to` on an arc
    // leaving at `angleDegrees` above the horizontal under gravity × scale,
    // never faster than maxLeapSpeed. Where that arc would need more (the
    // target nearly level with the angle's line) the arc leaves at 45 degrees,
    // at the speed that reaches or at most maxLeapSpeed; a target too high
    // even for that gets a throw straight at it (never a NaN).
    static engine::Vec3 BallisticVelocity(const engine::Vec3& from, const engine::Vec3& to, float angleDegrees,
                                          float gravityScale);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Jump(const engine::Vec3& targetPosition);
    void ArriveBack();
    void SetKinematic(bool on);
    bool IsLoose() const;
    ::MoveToTarget* Walker() const;
    engine::Ref<EnemyHealth> health;
};
