#include "diag/IdleMeter.h"

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "combat/PhysicBase.h"
#include "combat/PlayerDeath.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "route/MoveController.h"

using namespace engine;

IdleMeter* IdleMeter::Install() {
    if (IdleMeter* existing = FindObjectOfType<IdleMeter>()) return existing;
    GameObject* go = GameObject::Create("IdleMeter");
    GameObject::DontDestroyOnLoad(go);
    return go->AddComponent<IdleMeter>();
}

bool IdleMeter::IdleNow() {
    if (!GameManager::IsGameStarted || GameManager::BonusLevelType != BonusLevelType::None || PlayerDeath::IsDead())
        return false;
    EnemyZone* zone = EnemyZone::GetCurrentZone();
    if (!zone || !zone->IsActivated() || zone->isDone) return false;
    MoveController* rig = FindObjectOfType<MoveController>();
    Camera* cam = Camera::main();
    if (!rig || !cam || rig->IsMoving()) return false;
    const Vec3 eye = cam->transform().position();
    const Vec3 ahead = rig->transform().forward();
    // Any zone's enemy counts: one of a later zone woken early is as good a target.
    for (EnemyZone* z : EnemyZone::GetZones()) {
        for (EnemyBehaviour* e : z->GetEnemies()) {
            EnemyHealth* h = e->EnemyHealth.Get();
            if (!h || h->IsDeath() || !e->gameObject().activeInHierarchy()) continue;
            Vec3 d = h->transform().position() - eye;
            d.y = 0;
            if (glm::length(d) > flickReach || VectorAngle(ahead, d) > flickBearing) continue;
            // A body in the air or on the floor is not struck by a flick (looked
            // up last: most enemies are out of reach, and this is a search).
            if (PhysicBase* body = e->gameObject().GetComponent<PhysicBase>(); body && body->IsRagDoll) continue;
            return false;
        }
    }
    return true;
}

void IdleMeter::Update() {
    EnemyZone* current = EnemyZone::GetCurrentZone();
    const bool fighting = current && current->IsActivated() && !current->isDone;
    // One line per stop in the log: where a level's idle time goes.
    if (zone && (current != zone || !fighting)) {
        FLICK_LOG("idle at stop " << zoneIndex << ": " << zoneIdle << " s of " << zoneSeconds << " s");
        zone = nullptr;
    }
    if (fighting && !zone) {
        zone = current;
        zoneIndex = current->ZoneIndex;
        zoneIdle = zoneSeconds = 0;
    }
    if (zone) zoneSeconds += Time::deltaTime();
    if (IdleNow()) {
        PlayStats::Current().idleSeconds += Time::deltaTime();
        zoneIdle += Time::deltaTime();
    }
}
