#include "enemies/ThrowedChicken.h"

#include <algorithm>
#include <cmath>

#include "combat/CustomGravity.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "enemies/ChickenJump.h"
#include "enemies/ChickenPhysic.h"
#include "flow/DelayCallManager.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

using namespace engine;

void ThrowedChicken::ThrowToTarget(Transform* target, Transform* source) {
    if (!source) return;
    const float side = Random::Range(-1.0f, 1.0f);
    // From the floor, not the thrower's origin at its pelvis: aimed 1 m above
    // that, the spot would lie above the hand and a low arc onto it would
    // need an absurd speed.
    const Vec3 landing = FloorUnder(*source) + Vectors::up + source->forward() * 2.0f + source->right() * side;
    ThrowTo(target, source, landing, static_cast<float>(Random::Range(20, 40)));
}

void ThrowedChicken::ThrowTo(Transform* target, Transform* source, const Vec3& landing, float angleDegrees) {
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    if (!customGravity) customGravity = gameObject().GetComponent<CustomGravity>();
    Rigidbody* body = rb.Get();
    if (body) {
        body->setIsKinematic(false);
        body->setConstraints(RigidbodyConstraints::None);  // it tumbles in flight
    }
    Source = source;
    moveTarget = target;
    sourcePosition = source ? FloorUnder(*source) : transform().position() - Vectors::up * footHeight;
    const float scale = customGravity ? customGravity.Get()->gravityScale : 1.0f;
    if (body) body->setVelocity(ChickenJump::BallisticVelocity(transform().position(), landing, angleDegrees, scale));
    state = ChickenState::Fly;
    // Its fall to the ground is part of the throw, not a deadly drop.
    if (EnemyHealth* h = gameObject().GetComponent<EnemyHealth>()) h->ignoreHeight = true;
    if (EnemyBehaviour* e = gameObject().GetComponent<EnemyBehaviour>())
        if (EnemyZone* zone = EnemyZone::GetCurrentZone()) zone->AddEnemyToZone(e);
    Ref<ThrowedChicken> self(this);
    DelayCallManager::DelayCall(
        [self] {
            if (ThrowedChicken* c = self.Get())
                for (Collider* col : c->gameObject().GetComponentsInChildren<Collider>(true)) col->setEnabled(true);
        },
        collidersDelay, true);
}

Vec3 ThrowedChicken::FloorUnder(const Transform& source) {
    const Vec3 at = source.position();
    RaycastHit floor;
    if (Physics::Raycast(at + Vec3(0, 0.1f, 0), Vec3(0, -1, 0), floor, 3.0f, 1u << Layers::Default,
                         QueryTriggerInteraction::Ignore))
        return floor.point;
    return at;
}

// Feet at the thrower's floor (a hair above: the body rests on its collider).
bool ThrowedChicken::Landed() const { return transform().position().y - footHeight <= sourcePosition.y + 0.02f; }

void ThrowedChicken::Update() {
    Rigidbody* body = rb.Get();
    // Flicked or killed in the air: it is the physics' now, and no enemy wakes.
    if (const ChickenPhysic* p = gameObject().GetComponent<ChickenPhysic>(); p && (p->IsRagDoll || p->IsDeath())) {
        state = ChickenState::None;
        return;
    }
    // Down on something but never below the thrower (a crate, a ledge, a
    // thrower whose position is its feet): no longer falling, it has landed
    // all the same. Rolling along the ground counts as down.
    const bool resting = body && !body->isKinematic() && std::abs(body->velocity().y) < 0.1f;
    restTime = resting ? restTime + Time::deltaTime() : 0;
    const bool settled = restTime >= restingWake;
    switch (state) {
        case ChickenState::Fly:
            // It tumbles in the air (on the ground it stops spinning itself).
            if (body && !resting) body->AddTorque(Vectors::forward, ForceMode::VelocityChange);
            if (Landed() || settled) {
                state = ChickenState::TryStandUp;
                // Down where it fell: its round body would otherwise roll on
                // towards the player with the speed of the throw.
                if (body) {
                    body->setAngularVelocity(Vec3(0));
                    body->setVelocity(Vec3(0, std::min(body->velocity().y, 0.0f), 0));
                }
            }
            break;
        case ChickenState::TryStandUp: {
            standUpDelay -= Time::deltaTime();
            if (standUpDelay > 0) break;
            state = ChickenState::None;
            if (body) {
                body->setConstraints(RigidbodyConstraints::FreezeRotation);
                body->setAngularVelocity(Vec3(0));
                body->AddForce(Vectors::up * hopSpeed, ForceMode::VelocityChange);
            }
            restTime = 0;
            Vec3 look = transform().position() + transform().forward();
            if (Transform* t = moveTarget.Get()) look = Vec3(t->position().x, 0, t->position().z);
            // Upright first, then a turn to face the player.
            Quat upright = LookRotation(SafeNormalize(Vec3(look.x - transform().position().x, 0,
                                                           look.z - transform().position().z)));
            Ref<ThrowedChicken> self(this);
            Tween::Rotate(&transform(), upright, 0.5f).OnComplete([self] {
                if (ThrowedChicken* c = self.Get()) c->state = ChickenState::EndStandUp;
            });
            break;
        }
        case ChickenState::EndStandUp:
            if (Landed() || settled) Ready();
            break;
        case ChickenState::None: break;
    }
}

void ThrowedChicken::Ready() {
    isReady = true;
    state = ChickenState::None;
    if (Rigidbody* body = rb.Get()) {
        body->setVelocity(Vec3(0));
        body->setIsKinematic(true);
    }
    if (CustomGravity* g = customGravity.Get()) g->gravityScale = 0.1f;
    // Where it stands now is where it starts: a drop from here is a real fall.
    if (EnemyHealth* h = gameObject().GetComponent<EnemyHealth>()) {
        h->ignoreHeight = false;
        h->startYPosition = transform().position().y;
    }
    if (ChickenJump* j = gameObject().GetComponent<ChickenJump>()) j->startPosition = transform().position();
    if (EnemyBehaviour* e = gameObject().GetComponent<EnemyBehaviour>()) {
        e->SetDelay(0);
        e->Activate();
    }
}
