#include "props/FireExtinguisher.h"

#include "diag/PlayStats.h"

#include <algorithm>

#include "audio/EasyVibration.h"
#include "audio/SoundManager.h"
#include "combat/CameraShake.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "combat/EnemyZone.h"
#include "flow/DelayCallManager.h"
#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "props/GlassBreak.h"
#include "props/PropTarget.h"

using namespace engine;

namespace {
Rigidbody* BodyOf(Collider& c) {
    if (Rigidbody* rb = c.attachedRigidbody()) return rb;
    return c.gameObject().GetComponent<Rigidbody>();
}
} // namespace

void FireExtinguisherZone::Start() {
    // The volume grows from nothing, so it registers what it overlaps.
    if (Collider* c = collider.Get()) {
        Transform* t = &c->transform();
        const Vec3 scale = t->localScale();
        t->setLocalScale(Vec3(0.01f));
        Tween::Scale(t, scale, 0.1f);
    }
    GatherGlasses();
}

void FireExtinguisherZone::GatherGlasses() {
    glasses.clear();
    const Vec3 at = transform().position();
    for (GlassBreak* g : GlassBreak::All())
        if (glm::length(g->transform().position() - at) <= glassDistance) glasses.emplace_back(g);
}

void FireExtinguisherZone::OnTriggerEnter(Collider& other) {
    Rigidbody* rb = BodyOf(other);
    // Loose objects only: the blast strikes enemies through their own physics, and
    // pulling a limb out of its ragdoll would tear the figure from its behaviours;
    // kinematic bodies (the rig, props on rails) are not thrown.
    if (!rb || rb->isKinematic() || props::OnEnemyLayer(rb->gameObject()) ||
        rb->gameObject().GetComponentInParent<PhysicBase>())
        return;
    inside.push_back({&other, Ref<Rigidbody>(rb)});
    for (auto& r : rbs)
        if (r.Get() == rb) return;
    rbs.emplace_back(rb);
}

void FireExtinguisherZone::OnTriggerExit(Collider& other) {
    // Only the collider's address is used: a collider leaves as it is destroyed too.
    const Collider* gone = &other;
    Rigidbody* rb = nullptr;
    for (auto it = inside.begin(); it != inside.end();)
        if (it->collider == gone) rb = it->body.Get(), it = inside.erase(it);
        else ++it;
    if (!rb) return;
    for (const auto& e : inside)
        if (e.body.Get() == rb) return;  // another of its colliders is still inside
    rbs.erase(std::remove_if(rbs.begin(), rbs.end(), [rb](const Ref<Rigidbody>& r) { return !r.Get() || r.Get() == rb; }),
              rbs.end());
}

void FireExtinguisherZone::Boom(const Vec3& sourcePosition) {
    for (auto& r : rbs) {
        Rigidbody* rb = r.Get();
        if (!rb) continue;
        rb->transform().DetachToRoot();
        // A body at the very source is thrown straight up (no direction to normalise).
        const Vec3 away = SafeNormalize(rb->position() - sourcePosition);
        rb->AddForce(away * throwPower + Vectors::up * throwPower, ForceMode::Impulse);
    }
    for (auto& g : glasses)
        if (GlassBreak* pane = g.Get(); pane && !pane->isBroken()) pane->Broke();
}

void FireExtinguisher::OnTriggerEnter(Collider& other) {
    if (exploded) return;
    const props::PropTarget t = props::Resolve(other);
    if (!props::OnEnemyLayer(other.gameObject()) || !props::IsFlyingEnemy(t)) return;
    SoundManager::PlaySound("Explosion3", false, false, 1, false, soundVolume, 0, 0);
    ExplosiveBoooom();
}

void FireExtinguisher::ExplosiveBoooom() {
    if (exploded) return;
    exploded = true;
    PlayStats::Count("extinguisherBlasts");
    const Vec3 at = transform().position();
    Transform* root = transform().parent();
    if (GameObject* fx = explosiveEffect.Get()) {
        fx->SetActive(true);
        fx->transform().SetParent(root, true);
    }
    Tween::Kill(&transform());
    Tween::ShakePosition(&transform(), 0.3f, 0.3f, 10, 90, true);
    if (FireExtinguisherZone* z = zone.Get()) z->Boom(at);
    CameraShake::Shake(1, Vec3(0.1f));
    if (EnemyZone* current = EnemyZone::GetCurrentZone())
        for (EnemyBehaviour* e : current->GetEnemies()) {
            PhysicBase* p = e->gameObject().GetComponent<PhysicBase>();
            if (!p) continue;
            auto* ep = dynamic_cast<EnemyPhysic*>(p);
            // The blast is the cause of death of everyone it kills.
            if (EnemyHealth* h = e->gameObject().GetComponent<EnemyHealth>(); h && !h->IsDeath() && !(ep && ep->ignoreExtraKill))
                h->Death("extinguisher");
            p->ExtraKill(at, 1);
        }
    EasyVibration::Vibrate(VibrationType::Hard100);
    gameObject().SetActive(false);
    if (GameManager::BonusLevelType == BonusLevelType::None) {
        SlowMotion::StartSlowMotion(false);
        DelayCallManager::DelayCall([] { SlowMotion::StopSlowMotion(); }, slowMotionSeconds, false);
    }
    if (root) GameObject::Destroy(&root->gameObject(), destroyDelay);
}
