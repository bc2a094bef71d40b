#pragma once
// An enemy's ragdoll. The enemy stands and walks under animation with every
// body kinematic; only the root body (`parent`) keeps detecting collisions,
// through `hull`, a capsule round the whole figure that stands in for the
// limbs while they are animated. A strike turns it into a ragdoll: animation
// off, hull off, every body simulated, an impulse on one body, and a damage
// report (OnForceImpact). A ragdoll that comes to rest alive lifts itself by
// the head and walks on; a dead one freezes once still. A flying enemy that
// hits a standing one knocks it over in turn.
//
// The root object is the pelvis: its body is `parent` and its transform is
// the enemy's position, so the figure stands up where it fell.
#include <string>
#include <vector>

#include "combat/PhysicBase.h"
#include "flow/DelayCallManager.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
}
class PlayerKiller;
class MoveToTarget;

class EnemyPhysic : public PhysicBase {
public:
    std::vector<engine::Ref<engine::Rigidbody>> rbs;
    engine::Ref<engine::Rigidbody> center;  // pushed by area strikes
    engine::Ref<engine::Rigidbody> head;    // lifted while standing up
    engine::Ref<engine::Rigidbody> pelvis;  // fans and electric shocks
    engine::Ref<engine::Rigidbody> parent;  // the root body: flicks and collisions
    engine::Ref<engine::Collider> hull;     // the root body's shape while animated
    engine::Ref<PlayerKiller> playerKiller;
    engine::Ref<engine::GameObject> headPain;  // dizziness while a living ragdoll
    std::string damageSound;
    bool isStandUpMode = false;
    static constexpr float standUpWaitTime = 0.2f;
    float currentStandUpWaitTime = 0;
    bool ignorePhysicObjects = false;
    bool IgnoreTriggers = false;
    bool ignoreExtraKill = false;
    std::string extraKillIgnoreSound;
    float timeToDestroyPhysic = 0;
    bool isPhysicDisabled = false;
    engine::Ref<engine::Animator> animator;

    void ReceiveShelban(engine::Transform& handTR) override;
    void OnDeath() override;
    void ExtraKill(const engine::Vec3& sourcePosition, float forceMultiple) override;

    void EnableRagDoll();
    // Asks the resting ragdoll to stand up (0.5 s later).
    void DisableRagDoll();
    void SetLowGravity(float gravityScale);
    void SetPowerUp(float powerUpScale);
    std::vector<engine::Rigidbody*> GetRbs() const;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    ::MoveToTarget* Walker() const;
    void StopWalking();
    void StandUp();
    void FreezePhysic();
    void SetAnimated();
    // The body's limbs take over from the animation (the ragdoll goes limp).
    void GoLimp();
    // A dead body never stays standing: one killed while it stood collapses,
    // and a ragdoll that comes to rest propped upright is tipped over (up to
    // maxTopples times) before its physics is frozen.
    static constexpr int maxTopples = 3;
    static constexpr float toppleSpeed = 1.5f;     // m/s given to the head
    static constexpr float uprightMargin = 0.5f;   // head this close to its standing height counts as upright
    int topples = 0;
    DelayCallManager::DelayCallData standUpCall;
    bool standUpPending = false;
    DelayCallManager::DelayCallData flyEndCall;
};
