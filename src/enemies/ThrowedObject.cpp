#include "enemies/ThrowedObject.h"

#include <cmath>

#include "combat/CombatSound.h"
#include "combat/CustomGravity.h"
#include "combat/DeathTrigger.h"
#include "combat/PlayerDeath.h"
#include "diag/PlayStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "skills/SuperFlick.h"

using namespace engine;

namespace {
// The rig's death trigger is off while it travels; the body obeys the same rule.
bool DeathTriggerArmed(PlayerDeath& player) {
    DeathTrigger* t = player.gameObject().GetComponentInChildren<DeathTrigger>();
    Collider* c = t ? t->collider.Get() : nullptr;
    return c && c->enabled();
}
} // namespace

void ThrowedObject::Awake() {
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    if (!customGravity) customGravity = gameObject().GetComponent<CustomGravity>();
    if (Rigidbody* body = rb.Get()) body->setIsKinematic(true);
    // A level without a super flick (tests, menus) simply has nothing to listen to.
    if (SuperFlick* s = FindObjectOfType<SuperFlick>()) {
        superFlick = s;
        s->OnSuperFlickStartUse.Add(this, [this] { OnSuperFlick(); });
        listening = true;
    }
}

void ThrowedObject::OnDestroy() {
    delayDestroy.Cancel();
    delayEnableCollider.Cancel();
    if (SuperFlick* s = superFlick.Get(); s && listening) s->OnSuperFlickStartUse.RemoveAll(this);
    listening = false;
}

Vec3 ThrowedObject::CalcBallisticVelocityVector(const Vec3& source, const Vec3& target, float angle, float gravityScale) {
    const Vec3 d = target - source;
    const float h = d.y;
    const float dist = glm::length(d);
    if (dist <= 1e-6f) return Vec3(0);
    const float a = angle * 0.017453292f;
    const Vec3 dir(d.x, dist * std::tan(a), d.z);
    const float g = glm::length(Physics::gravity()) * gravityScale;
    const float v2 = (dist + h / std::tan(a)) * g / std::sin(2 * a);
    if (!(v2 > 0) || !std::isfinite(v2)) {
        // No arc leaving at this angle comes down on a target that far below:
        // the object goes straight at it instead, hard (never a NaN, never
        // over everyone's head).
        return directThrowSpeed * (d / dist);
    }
    return std::sqrt(v2) * glm::normalize(dir);
}

void ThrowedObject::ThrowToTarget(Transform& target, Transform& source) {
    Ref<ThrowedObject> self(this);
    delayEnableCollider = DelayCallManager::DelayCall(
        [self] {
            if (ThrowedObject* t = self.Get())
                if (Collider* c = t->collider.Get()) c->setEnabled(true);
        },
        colliderDelay);
    Tween::Rotate(&transform(), Vec3(150, 0, 0), 3.0f, RotateMode::LocalAxisAdd);
    Rigidbody* body = rb.Get();
    if (body) body->setIsKinematic(false);
    Source = &source;
    if (PlayerKiller* k = Killer()) {
        k->KillerId = source.GetSiblingIndex();
        k->CanKill = true;
    }
    // Where the thrower stands, on the floor: a flick sends the object back
    // at 1 m above it, its chest. (The thrower's own origin is its pelvis;
    // aimed 1 m above that, an object sent back flies over its head.)
    sourcePosition = source.position();
    RaycastHit floor;
    if (Physics::Raycast(sourcePosition + Vec3(0, 0.1f, 0), Vec3(0, -1, 0), floor, 3.0f, 1u << Layers::Default,
                         QueryTriggerInteraction::Ignore))
        sourcePosition = floor.point;
    const float scale = customGravity ? customGravity->gravityScale : 1.0f;
    if (body)
        body->setVelocity(CalcBallisticVelocityVector(transform().position(), target.position() + Vec3(0, 1, 0), throwAngle, scale));
    PlayStats::Count("objectsThrown");
}

void ThrowedObject::ThrowBack() {
    IsCanHit = true;
    armedOnZoneEntry = false;
    if (PlayerKiller* k = Killer()) k->CanKill = false;
    if (CustomGravity* g = customGravity.Get()) g->gravityScale = 1;
    if (Rigidbody* body = rb.Get()) {
        body->setIsKinematic(false);
        body->setVelocity(CalcBallisticVelocityVector(transform().position(), sourcePosition + Vec3(0, 1, 0), throwBackAngle, 1));
    }
    PlayStats::Count("objectsSentBack");
}

void ThrowedObject::OnSuperFlick() {
    if (SuperFlick* s = superFlick.Get(); s && listening) s->OnSuperFlickStartUse.RemoveAll(this);
    listening = false;
    armedOnZoneEntry = false;
    if (PlayerKiller* k = Killer()) k->CanKill = false;
    if (Rigidbody* body = rb.Get())
        if (!body->isKinematic()) body->setVelocity(Vec3(0));
}

void ThrowedObject::Destroy() {
    IsCanHit = false;
    if (SuperFlick* s = superFlick.Get(); s && listening) s->OnSuperFlickStartUse.RemoveAll(this);
    listening = false;
}

void ThrowedObject::OnCollisionEnter(const Collision& collision) { OnHit(collision); }

void ThrowedObject::OnHit(const Collision& collision) {
    // The rig's solid body would bounce an armed object off before it reaches
    // the death trigger inside it: touching the rig while armed is the hit.
    // An armed object still inside the flick zone (not flicked in time) is as live as one outside it.
    PlayerKiller* k = Killer();
    const bool live = k && (k->CanKill || (armedOnZoneEntry && !startDestroy && !IsCanHit));
    if (live && collision.gameObject)
        if (PlayerDeath* player = collision.gameObject->GetComponentInParent<PlayerDeath>();
            player && DeathTriggerArmed(*player)) {
            k->CanKill = false;
            armedOnZoneEntry = false;
            PlayStats::Count("hitsFromObjects");
            player->OnDeath(transform().position(), k->enemyType, k->KillerId);
        }
    if (!startDestroy) {
        combat::PlayPitched(ThrowSound, 0.4f, 0.9f, 1.1f);
        startDestroy = true;
        Ref<ThrowedObject> self(this);
        delayDestroy = DelayCallManager::DelayCall(
            [self] {
                if (ThrowedObject* t = self.Get()) t->Destroy();
            },
            2.0f);
    }
    Disarm();
}

void ThrowedObject::Disarm() {
    if (PlayerKiller* k = Killer()) k->CanKill = false;
}
