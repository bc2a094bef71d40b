#include "enemies/ChickenJump.h"

#include <cmath>

#include "combat/CustomGravity.h"
#include "combat/EnemyHealth.h"
#include "combat/MoveToTarget.h"
#include "combat/PlayerDamager.h"
#include "diag/PlayStats.h"
#include "enemies/ChickenPhysic.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {
// The launch speed of an arc leaving at angle a (radians) that passes d
// further at `up` higher under gravity g; 0 when no arc at that angle does.
float ArcSpeed(float d, float up, float a, float g) {
    // Leaving at angle a with speed v, the arc passes d further at height
    // h = d tan a - g d^2 / (2 v^2 cos^2 a): solved for v.
    const float rise = d * std::tan(a) - up;
    if (!(rise > 1e-4f)) return 0;
    const float c = std::cos(a);
    return std::sqrt(g * d * d / (2 * c * c * rise));
}
} // namespace

Vec3 ChickenJump::BallisticVelocity(const Vec3& from, const Vec3& to, float angleDegrees, float gravityScale) {
    const float g = std::abs(CustomGravity::globalGravity * gravityScale);
    const Vec3 gap = to - from;
    const Vec3 flat(gap.x, 0, gap.z);
    const float d = glm::length(flat);
    if (d < 1e-4f || g < 1e-4f) {
        // Straight above (or nothing pulls it down): a throw at it fast enough to get there.
        const float speed = std::sqrt(2 * std::max(g, 1.0f) * std::max(glm::length(gap), 0.5f));
        return SafeNormalize(gap) * std::min(speed, maxLeapSpeed);
    }
    const Vec3 ahead = flat / d;
    auto launch = [&](float a, float speed) { return ahead * (speed * std::cos(a)) + Vectors::up * (speed * std::sin(a)); };
    const float a = glm::radians(angleDegrees);
    if (const float speed = ArcSpeed(d, gap.y, a, g); speed > 0 && speed <= maxLeapSpeed) return launch(a, speed);
    // Close to where that angle stops reaching the target the speed it needs
    // grows without bound: the leap goes up at 45 degrees instead, the angle
    // that carries furthest for a given speed, and never faster than the cap
    // (a target out of reach is fallen short of).
    const float steep = glm::radians(45.0f);
    if (const float speed = ArcSpeed(d, gap.y, steep, g); speed > 0 && speed <= maxLeapSpeed) return launch(steep, speed);
    if (ArcSpeed(d, gap.y, steep, g) > 0) return launch(steep, maxLeapSpeed);
    // Higher than even 45 degrees reaches: a throw straight at it.
    const float speed = std::sqrt(2 * g * std::max(glm::length(gap), 0.5f));
    return SafeNormalize(gap) * std::min(speed, maxLeapSpeed);
}

MoveToTarget* ChickenJump::Walker() const { return gameObject().GetComponent<::MoveToTarget>(); }

bool ChickenJump::IsLoose() const {
    const ChickenPhysic* p = gameObject().GetComponent<ChickenPhysic>();
    return p && p->IsRagDoll;
}

void ChickenJump::SetKinematic(bool on) {
    if (Rigidbody* body = rb.Get(); body && body->isKinematic() != on) body->setIsKinematic(on);
}

void ChickenJump::Start() {
    maxJumpDistance = Random::Range(maxJumpDistanceMin, maxJumpDistanceMax);
    startPosition = transform().position();
    isCanJump = true;
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    health = gameObject().GetComponent<EnemyHealth>();
    if (EnemyHealth* h = health.Get()) {
        Ref<ChickenJump> self(this);
        h->OnDeath.Add(this, [self] {
            if (ChickenJump* j = self.Get()) j->OnDeath();
        });
    }
}

void ChickenJump::OnDestroy() {
    if (EnemyHealth* h = health.Get()) h->OnDeath.RemoveAll(this);
}

void ChickenJump::OnDeath() {
    isCanJump = false;
    if (Animator* a = animator.Get()) a->SetBool("Jump", false);
}

bool ChickenJump::IsBlockSomething() const {
    MoveToTarget* m = Walker();
    Transform* t = m ? m->Target.Get() : nullptr;
    if (!t) return false;
    const Vec3 from = transform().position();
    const Vec3 dir = t->position() - from;
    for (const RaycastHit& hit : Physics::RaycastAll(from, dir, Physics::Infinity, LayerMask::Everything)) {
        Collider* c = hit.collider;
        if (!c) continue;
        // Its own body is no obstacle.
        if (&c->gameObject() == &gameObject() || c->transform().IsChildOf(&transform())) continue;
        const int layer = c->gameObject().layer();
        if (layer == Layers::EnemyDetector || layer == Layers::Player) {
            FLICK_LOG(name() << " sees " << c->gameObject().name());
            return false;
        }
        return true;
    }
    return false;
}

bool ChickenJump::IsVisible() const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 v = cam->WorldToViewportPoint(transform().position());
    return v.x > -0.005f && v.x < 1.005f && v.y > 0 && v.y < 1 && v.z > 0;
}

void ChickenJump::Jump(const Vec3& targetPosition) {
    waitForVisible = false;
    Vec3 look = targetPosition;
    look.y = transform().position().y;
    Tween::LookAt(&transform(), look, 0.5f);
    beforeJumpPosition = transform().position();
    currentJumpTime = jumpTime;
    isJumpNow = true;
    if (MoveToTarget* m = Walker()) m->Stop();
    if (Animator* a = animator.Get()) a->SetBool("Jump", true);
    SetKinematic(false);
    const float scale = customGravity ? customGravity.Get()->gravityScale : 1.0f;
    if (Rigidbody* body = rb.Get())
        body->setVelocity(BallisticVelocity(transform().position(), targetPosition + Vectors::up * aimHeight, jumpAngle, scale));
    if (PlayerDamager* d = gameObject().GetComponent<PlayerDamager>()) d->CanDamage = true;
    PlayStats::Count("animalLeaps");
}

void ChickenJump::Update() {
    MoveToTarget* m = Walker();
    if (!m || !m->IsHasTarget() || !isCanJump || isGoToPosition) return;
    // A loose body (flicked, lifted by a fan) belongs to the physics now.
    if (IsLoose()) return;
    Transform* target = m->Target.Get();
    const float d = glm::length(target->position() - transform().position());
    if (!isJumpNow) {
        SetKinematic(true);
        if (IsDistanceForJump(d)) {
            if (!waitForVisible && IsBlockSomething()) return;
            if (IsVisible()) {
                Jump(target->position());
                return;
            }
            if (!waitForVisible) {
                waitForVisible = true;
                m->Stop();
            }
            waitForVisibleTime -= Time::deltaTime();
            if (waitForVisibleTime > 0) return;
            waitForVisibleTime = waitForVisibleSeconds;
            waitForVisible = false;
            GoToStartPosition();
            return;
        }
        if (PlayerDamager* dmg = gameObject().GetComponent<PlayerDamager>()) dmg->CanDamage = false;
        if (d < minJumDistance) GoToStartPosition();
        return;
    }
    currentJumpTime -= Time::deltaTime();
    if (currentJumpTime > 0) return;
    if (Animator* a = animator.Get()) a->SetBool("Jump", false);
    if (IsDistanceForJump(d)) isJumpNow = false;
    else GoToJumpPosition();
}

void ChickenJump::ArriveBack() {
    isGoToPosition = false;
    isJumpNow = false;
    if (MoveToTarget* m = Walker()) m->Move();
}

void ChickenJump::GoToStartPosition() {
    SetKinematic(true);
    MoveToTarget* m = Walker();
    if (!m) return;
    if (Transform* t = m->Target.Get()) {
        Vec3 to = startPosition - t->position();
        to.y = 0;
        if (glm::length(to) < minJumDistance + 0.5f) startPosition += t->forward() * (minJumDistance * 1.1f);
    }
    isGoToPosition = true;
    Ref<ChickenJump> self(this);
    m->Move(startPosition, [self] {
        if (ChickenJump* j = self.Get()) j->ArriveBack();
    });
}

void ChickenJump::GoToJumpPosition() {
    isGoToPosition = true;
    SetKinematic(true);
    MoveToTarget* m = Walker();
    if (!m) return;
    Ref<ChickenJump> self(this);
    m->Move(beforeJumpPosition, [self] {
        if (ChickenJump* j = self.Get()) j->ArriveBack();
    });
}
