/*
 * Switches an enemy between an animated, kinematic figure and a simulated ragdoll, and back.
 * Strikes come in through ReceiveShelban, ExtraKill or OnCollisionEnter, which call EnableRagDoll,
 * push one body and then report through OnForceImpact. Update watches how fast the bodies move: a
 * living ragdoll at rest goes through DisableRagDoll, a short delay, isStandUpMode and StandUp,
 * while a dead one is tipped over or frozen. IsRagDoll, isDeath and standUpPending are the state
 * these steps share.
 */
#include "combat/EnemyPhysic.h"

#include "audio/EasyVibration.h"
#include "combat/ComboManager.h"
#include "combat/CombatSound.h"
#include "combat/CustomGravity.h"
#include "combat/MoveToTarget.h"
#include "combat/PlayerKiller.h"
#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "enemies/ThrowedObject.h"
#include "flow/DelayCallManager.h"
#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "skills/PlayerUpgrades.h"

using namespace engine;

Vec2 PhysicBase::GetShelbanPower() const {
    // Speed bonus levels use the base powers, whatever the upgrade level.
    if (GameManager::BonusLevelType == BonusLevelType::Speed) return Vec2(forwardPower, upPower);
    const float level = static_cast<float>(PlayerUpgrades::GetUpgrade(UpgradeType::FlickPower).Level);
    // Each level adds a thirtieth of the base: level 15 gives 1.5 times forwardPower, and from
    // level 21 on the 1.7 cap holds.
    const float forward = glm::clamp(forwardPower + forwardPower * level / 30.0f, forwardPower, forwardPower * 1.7f);
    // The lift grows half as fast and caps sooner: level 6 gives 1.1 times upPower, level 12 and
    // above 1.2 times.
    const float up = glm::clamp(upPower + upPower * level / 60.0f, upPower, upPower * 1.2f);
    return Vec2(forward, up);
}

MoveToTarget* EnemyPhysic::Walker() const { return gameObject().GetComponent<::MoveToTarget>(); }

void EnemyPhysic::StopWalking() {
    if (::MoveToTarget* m = Walker()) m->Stop();
}

void EnemyPhysic::Start() {
    // A world height taken while the figure stands. Update compares the head with it twice: to end
    // the lift of a living enemy and to call a dead one upright.
    if (Rigidbody* h = head.Get()) defaultHeadPosition = h->transform().position().y;
    rbs.clear();
    // The ragdoll is the root and the jointed parts: a worn hat or a held
    // object has a body of its own that the ragdoll must not switch.
    for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>(true))
        if (rb == parent.Get() || rb->gameObject().GetComponent<CharacterJoint>()) rbs.emplace_back(rb);
    // Must follow the filling of rbs, since it switches just the bodies listed there.
    SetAnimated();
    if (GameManager::BonusLevelType == BonusLevelType::Speed) forwardPower *= 3;
}

void EnemyPhysic::OnDestroy() {
    standUpCall.Cancel();
    flyEndCall.Cancel();
}

void EnemyPhysic::SetAnimated() {
    for (auto& r : rbs) {
        Rigidbody* rb = r.Get();
        if (!rb) continue;
        rb->setIsKinematic(true);
        if (rb != parent.Get()) rb->setDetectCollisions(false);
    }
    if (Collider* h = hull.Get()) h->setEnabled(true);
}

std::vector<Rigidbody*> EnemyPhysic::GetRbs() const {
    std::vector<Rigidbody*> out;
    for (auto& r : rbs)
        if (r) out.push_back(r.Get());
    return out;
}

void EnemyPhysic::EnableRagDoll() {
    // Copied so that the delayed call does not depend on this enemy still existing 0.2 s later.
    const std::string sound = damageSound;
    DelayCallManager::DelayCall([sound] { combat::PlayPitched(sound, 0.4f, 0.9f, 1.2f, 0.1f); }, 0.2f, true);
    if (GameObject* pain = headPain.Get()) pain->SetActive(true);
    // While this is set, the body can knock over other enemies, whose OnCollisionEnter asks for
    // it.
    isFlyNow = true;
    IsRagDoll = true;
    currentStandUpWaitTime = standUpWaitTime;
    // A new strike calls off a stand-up on its way.
    standUpCall.Cancel();
    standUpPending = false;
    isStandUpMode = false;
    StopWalking();
    if (Animator* a = animator.Get()) {
        // Cleared before the animator goes off, so that the figure does not return to a punch when
        // StandUp switches it on again.
        a->SetBool("Punch", false);
        a->setEnabled(false);
    }
    GoLimp();
    if (PlayerKiller* k = playerKiller.Get()) k->CanKill = false;
}

void EnemyPhysic::GoLimp() {
    if (Animator* a = animator.Get()) a->setEnabled(false);
    // The limbs take over from the hull: the hull would otherwise be a
    // second, much larger pelvis in the simulation.
    if (Collider* h = hull.Get()) h->setEnabled(false);
    for (auto& r : rbs) {
        Rigidbody* rb = r.Get();
        if (!rb) continue;
        if (rb != parent.Get()) rb->setDetectCollisions(true);
        rb->setIsKinematic(false);
    }
}

void EnemyPhysic::ReceiveShelban(Transform& handTR) {
    StopWalking();
    EnableRagDoll();
    // The push has to come after EnableRagDoll, because a kinematic body does not respond to
    // forces.
    const Vec2 power = GetShelbanPower();
    if (Rigidbody* p = parent.Get())
        p->AddForce(handTR.forward() * power.x + Vectors::up * power.y, ForceMode::Impulse);
    // Reported once the ragdoll is on, so a death that follows from this strike finds IsRagDoll
    // set and OnDeath skips its collapse branch, leaving the impulse to carry the body.
    OnForceImpact.Invoke(ForceSource::Shelban, handTR.position());
    EasyVibration::Vibrate(VibrationType::Norm30);
}

void EnemyPhysic::ExtraKill(const Vec3& sourcePosition, float forceMultiple) {
    // FreezePhysic sets this flag too, so a body that has settled for good is not thrown about by
    // later area strikes.
    if (ignoreExtraKill) {
        if (!extraKillIgnoreSound.empty())
            SoundManager::PlaySound(extraKillIgnoreSound, false, false, 1, false, 0.5f, 0, 0.1f);
        return;
    }
    StopWalking();
    EnableRagDoll();
    const Vec3 d = SafeNormalize(transform().position() - sourcePosition);
    // forceMultiple scales just the push away from the source; the added lift stays at upPower.
    if (Rigidbody* c = center.Get())
        c->AddForce(d * (forwardPower * forceMultiple) + Vectors::up * upPower, ForceMode::Impulse);
    OnForceImpact.Invoke(ForceSource::ExtraKill, sourcePosition);
}

void EnemyPhysic::OnCollisionEnter(const Collision& collision) {
    // A strike makes the enemy a ragdoll at once, so further contacts of the same blow stop here
    // and are not reported again.
    if (IsRagDoll || ignorePhysicObjects) return;
    GameObject* other = collision.gameObject;
    if (!other) return;
    FLICK_LOG("FLY " << gameObject().name());
    Rigidbody* otherBody = collision.rigidbody;
    ThrowedObject* thrown = other->GetComponentInParent<ThrowedObject>();
    if (other->name() == "DestroyBall") {
        SlowMotion::StartSlowMotion(false);
        EnableRagDoll();
        const Vec3 d = SafeNormalize(transform().position() - other->transform().position());
        // VelocityChange ignores mass, so the throw is equally strong for a light and a heavy
        // body.
        if (Rigidbody* p = parent.Get()) p->AddForce(d * 50.0f + Vectors::up * 100.0f, ForceMode::VelocityChange);
        OnForceImpact.Invoke(ForceSource::PhysicObject, other->transform().position());
        DelayCallManager::DelayCall([] { SlowMotion::StopSlowMotion(); }, 2.0f, false);
    }
    const float speed = otherBody ? glm::length(otherBody->velocity()) : 0.0f;
    // A thrown object passes at any speed. Anything else must be faster than needForceToReact, and
    // an object without a body counts as speed 0.
    if (!thrown && speed <= needForceToReact) return;
    ForceSource source;
    // The other object is a part of a flying enemy's ragdoll, or a thrown object.
    if (EnemyPhysic* flying = other->GetComponentInParent<EnemyPhysic>()) {
        // The first test drops contacts with the enemy's own parts, the second those with an enemy
        // that is standing or has come to rest.
        if (flying == this || !flying->IsFlyNow()) return;
        source = ForceSource::PhysicObject;
    } else if (thrown && thrown->IsCanHit) {
        // Having struck an enemy, the thrown object loses its power to kill.
        if (PlayerKiller* k = thrown->Killer()) k->CanKill = false;
        combat::PlayPitched(thrown->ThrowSound, 0.4f, 0.9f, 1.1f);
        source = ForceSource::ThrowObject;
    } else {
        return;
    }
    EnableRagDoll();
    const Vec3 d = SafeNormalize(transform().position() - other->transform().position());
    // Push and lift are equal, so a blow from the same height sends the body off at 45 degrees.
    // Both grow with the speed of the other object.
    if (Rigidbody* p = parent.Get())
        p->AddForce(d * (speed * hitPower) + Vectors::up * (speed * hitPower), ForceMode::Impulse);
    OnForceImpact.Invoke(source, other->transform().position());
    if (source == ForceSource::PhysicObject) {
        ComboManager::OnHitByOtherEnemy();
        ++PlayStats::Current().knockOvers;
    }
    EasyVibration::Vibrate(VibrationType::Norm30);
}

void EnemyPhysic::Update() {
    const float dt = Time::deltaTime();
    Rigidbody* headBody = head.Get();
    if (!isDeath && isStandUpMode && headBody) {
        // Scaled by the frame time to keep the lift independent of the frame rate: a 0.02 s frame
        // adds 4 m/s upwards.
        if (headBody->transform().position().y < defaultHeadPosition)
            headBody->AddForce(Vectors::up * (dt * 200.0f), ForceMode::VelocityChange);
        else
            StandUp();
    }
    if (IsRagDoll && isDeath) {
        Rigidbody* c = center.Get();
        // The body must stay below 0.1 m/s for 0.2 s on end before anything is done; one faster
        // frame sets the timer back to zero.
        if (c && !isPhysicDisabled && glm::length(c->velocity()) < 0.1f) {
            timeToDestroyPhysic += dt;
            Rigidbody* h = head.Get();
            const bool upright = h && h->transform().position().y > defaultHeadPosition - uprightMargin;
            if (timeToDestroyPhysic >= 0.2f && upright && topples < maxTopples) {
                // Propped up against something: tip it over backwards.
                ++topples;
                PlayStats::Count("deadBodiesTipped");
                // Starts the wait afresh, so each tip gets time to work before the next. After
                // maxTopples the body is frozen even if still upright.
                timeToDestroyPhysic = 0;
                const Vec3 back = SafeNormalize(Vec3(-transform().forward().x, 0, -transform().forward().z));
                // h needs no check here, as upright is false without a head.
                h->AddForce(back * toppleSpeed, ForceMode::VelocityChange);
            } else if (timeToDestroyPhysic >= 0.2f) {
                FreezePhysic();
            }
        } else {
            timeToDestroyPhysic = 0;
        }
    }
    if (IsRagDoll) {
        Rigidbody* p = parent.Get();
        // A living ragdoll has to stay slower than 0.3 m/s for standUpWaitTime before it asks to
        // stand up; faster movement refills the wait.
        if (p && glm::length(p->velocity()) >= 0.3f) {
            currentStandUpWaitTime = standUpWaitTime;
        } else if (!isDeath) {
            currentStandUpWaitTime -= dt;
            if (currentStandUpWaitTime <= 0) DisableRagDoll();
        }
    }
    if (DebugControls::KeyDown(KeyCode::D)) DisableRagDoll();
}

void EnemyPhysic::DisableRagDoll() {
    if (!IsRagDoll) return;
    if (GameObject* pain = headPain.Get()) pain->SetActive(false);
    isFlyNow = false;
    // Repeats while the body stays slow change nothing: one request is pending at a time.
    if (standUpPending) return;
    Ref<EnemyPhysic> self(this);
    standUpPending = true;
    standUpCall = DelayCallManager::DelayCall(
                      [self] {
                          if (EnemyPhysic* e = self.Get()) {
                              e->standUpPending = false;
                              // Checked again because the enemy may have died during the half
                              // second. Setting the mode merely starts the lift in Update; StandUp
                              // follows once the head is high enough.
                              if (e->IsRagDoll && !e->isDeath) e->isStandUpMode = true;
                          }
                      },
                      0.5f, true);
}

void EnemyPhysic::StandUp() {
    isStandUpMode = false;
    // The bodies turn kinematic before the animator comes back, so that simulation and animation
    // do not both drive the limbs.
    SetAnimated();
    IsRagDoll = false;
    if (Animator* a = animator.Get()) {
        a->setEnabled(true);
        // Blend from the dangling pose into the stand.
        if (a->HasState(0, "StandUp")) a->CrossFade("StandUp", 0.2f, 0);
    }
    // Keeps the heading and drops the tilt of the fallen root: angles of (80, 30, 10) become (0,
    // 30, 0). Otherwise the figure would stand leaning.
    const float yaw = QuatToEuler(transform().rotation()).y;
    transform().setRotation(EulerToQuat(Vec3(0, yaw, 0)));
    if (::MoveToTarget* m = Walker()) m->Move();
}

void EnemyPhysic::FreezePhysic() {
    ignoreExtraKill = true;
    // Ends the settling check in Update, so the freeze happens once.
    isPhysicDisabled = true;
    FLICK_LOG("Physic Disabled");
    // A body whose transform has no parent is left simulated.
    for (auto& r : rbs)
        if (Rigidbody* rb = r.Get(); rb && rb->transform().parent()) rb->setIsKinematic(true);
}

void EnemyPhysic::OnDeath() {
    isDeath = true;
    // An enemy already in flight skips this branch and keeps its momentum. A stand-up still
    // pending for it comes to nothing, since the delayed call tests isDeath.
    if (!IsRagDoll) {
        // Killed where it stood (a cleared zone, a blast): it collapses.
        PlayStats::Count("deadBodiesCollapsed");
        StopWalking();
        standUpCall.Cancel();
        standUpPending = false;
        isStandUpMode = false;
        IsRagDoll = true;
        GoLimp();
        if (Rigidbody* h = head.Get()) {
            const Vec3 back = SafeNormalize(Vec3(-transform().forward().x, 0, -transform().forward().z));
            h->AddForce(back * toppleSpeed, ForceMode::VelocityChange);
        }
    }
    if (GameObject* pain = headPain.Get()) pain->SetActive(false);
    Ref<EnemyPhysic> self(this);
    // A dead body can go on knocking others over for one more second.
    flyEndCall = DelayCallManager::DelayCall(
                     [self] {
                         if (EnemyPhysic* e = self.Get()) e->isFlyNow = false;
                     },
                     1.0f, true);
}

void EnemyPhysic::SetLowGravity(float gravityScale) {
    // Works on rbs, so it reaches no body before Start has filled the list. Each call adds another
    // CustomGravity and divides upPower again.
    for (auto& r : rbs)
        if (Rigidbody* rb = r.Get()) rb->gameObject().AddComponent<CustomGravity>()->gravityScale = gravityScale;
    upPower /= 1.5f;
}

// A scale of 2 doubles forwardPower and hitPower but triples upPower. Repeated calls multiply.
void EnemyPhysic::SetPowerUp(float powerUpScale) {
    forwardPower *= powerUpScale;
    upPower *= powerUpScale * 1.5f;
    hitPower *= powerUpScale;
}
