#pragma once
// An object a thrower hurls at the player: held kinematic in the hand, then
// flung on a ballistic arc. While armed (its PlayerKiller's CanKill) it costs
// the player a hit on reaching the rig; the first thing it touches disarms it
// for good. A flick sends it back on a flat arc to where its thrower stood,
// where it knocks enemies over (IsCanHit); a super flick's wind-up stops it
// dead in the air. After its first collision it stays in the level as debris.
#include <string>

#include "combat/PlayerKiller.h"
#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}
class CustomGravity;
class SuperFlick;

class ThrowedObject : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<CustomGravity> customGravity;
    engine::Ref<engine::Collider> collider;  // switched on 0.75 s after the throw
    engine::Ref<engine::Transform> Source;
    engine::Vec3 sourcePosition{0};  // the floor under the thrower at the moment of the throw
    bool IsCanHit = false;
    bool startDestroy = false;
    bool armedOnZoneEntry = false;  // could kill when it entered the flick zone (the zone re-arms only those)
    std::string ThrowSound = "ThrowHit";

    static constexpr float throwAngle = 30;
    static constexpr float throwBackAngle = 15;
    static constexpr float colliderDelay = 0.75f;

    PlayerKiller* Killer() const { return gameObject().GetComponent<PlayerKiller>(); }

    virtual void ThrowToTarget(engine::Transform& target, engine::Transform& source);
    void ThrowBack();
    void OnSuperFlick();
    void Destroy();

    // Launch velocity that carries a body from `source` to `target` on an arc
    // leaving at `angle` degrees, under the world's gravity × gravityScale.
    // A target out of reach at that angle (so far below that no speed gives
    // an arc onto it) gets a straight throw at directThrowSpeed instead of a
    // NaN; a zero distance gives zero.
    static engine::Vec3 CalcBallisticVelocityVector(const engine::Vec3& source, const engine::Vec3& target, float angle,
                                                     float gravityScale);
    static constexpr float directThrowSpeed = 12;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

protected:
    virtual void OnHit(const engine::Collision& collision);

private:
    void Disarm();
    engine::Ref<SuperFlick> superFlick;
    DelayCallManager::DelayCallData delayDestroy, delayEnableCollider;
    bool listening = false;
};
