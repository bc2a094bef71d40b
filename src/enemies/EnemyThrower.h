#pragma once
// An enemy that stands off and throws things at the player: on activation it
// stops, turns to the rig and, after ActivateDelay, winds up every
// throwCooldown seconds; 1.17 ÷ throwSpeed s into the wind-up a fresh object
// appears in its hand, and the throw animation's release event sends it on
// its arc. With the ammunition spent it walks in like any enemy; a hit (any
// force on it) makes it drop what it holds and, after takeForceCountToMove
// hits, stop throwing for good.
#include <functional>
#include <string>

#include "combat/PhysicBase.h"
#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}
class EnemyHealth;
class EnemyPhysic;
class MoveToTarget;
class ThrowedChicken;
class ThrowedObject;

class EnemyThrower : public engine::Behaviour {
public:
    // Builds a fresh object to throw under the given parent (the hand); it carries a ThrowedObject.
    std::function<engine::GameObject*(engine::Transform* hand)> throwObjectTemplate;
    // A thrower of live chickens sets this: the object in its hand is only the
    // chicken's look, and at the release this builds the live chicken at `from`
    // (the hand) and tosses it onto the ground in front of `source` (the
    // thrower), where it gets up facing `target` and joins the zone.
    // Returns the chicken (nullptr when none came out).
    std::function<ThrowedChicken*(const engine::Vec3& from, engine::Transform* source, engine::Transform* target)>
        throwChicken;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> handTransform;
    float ActivateDelay = 0;
    float throwCooldown = 3;
    float currentThrowCooldown = 0;
    int ammoCount = 3;
    int takeForceCountToMove = 1;
    bool isReceiveThrowObjectBack = false;
    engine::Ref<engine::Transform> target;
    std::string throwLaugh;
    float throwSpeed = 1;
    engine::Ref<engine::GameObject> lastThrowObject;
    bool isActivated = false;

    // Seconds from the start of a wind-up to the object appearing in the hand, at throwSpeed 1.
    static constexpr float pickUpTime = 1.17f;

    engine::Event<> OnPrepareThrow;
    engine::Event<ThrowedObject*> OnThrow;
    // A live chicken left the hand (thrown, or let go at a hit): it is no
    // thrown object, so it has an event of its own.
    engine::Event<ThrowedChicken*> OnThrowChicken;

    void Activate();
    void OnThrowAnimationEvent();
    void OnForceImpact(ForceSource source, const engine::Vec3& sourcePosition);
    void PrepareThrow();
    void ThrowObject();
    bool CheckNeedMoveToTarget() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TurnToTarget();
    void TakeObject();
    bool Alive() const;
    // Swaps the chicken held in the hand for a live one tossed from there.
    void ReleaseChicken(engine::GameObject* held);
    engine::Ref<MoveToTarget> move;
    engine::Ref<EnemyHealth> health;
    engine::Ref<EnemyPhysic> physic;
    DelayCallManager::DelayCallData delayedThrow;
    bool subscribed = false;
};
