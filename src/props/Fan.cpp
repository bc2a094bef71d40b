/*
 * The first flying body to enter the trigger sets off one lift for the whole zone: blades, effects
 * and sound start, then the zone's enemies receive a FanPhysic, which lifts and kills them by
 * itself. The isActivated flag is never cleared here, so later entries and calls return early.
 */
#include "props/Fan.h"

#include "diag/PlayStats.h"

#include "audio/EasyVibration.h"
#include "audio/SoundManager.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "props/FanPhysic.h"
#include "props/PropTarget.h"

using namespace engine;

bool Fan::CanWork(Collider& other) { return props::IsFlyingEnemy(props::Resolve(other)); }

void Fan::Start() { Gather(); }

void Fan::Gather() {
    if (gathered) return;
    gathered = true;
    // Searching from the parent also finds blades and effects that are siblings of the trigger
    // object; without a parent the search starts at the fan itself.
    Transform* root = transform().parent() ? transform().parent() : &transform();
    for (ParticleSystem* p : root->gameObject().GetComponentsInChildren<ParticleSystem>(true)) particle.emplace_back(p);
    std::vector<Transform*> open{root};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (t->gameObject().name() == "Blades") fansSprites.emplace_back(t);
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
}

void Fan::OnTriggerEnter(Collider& other) {
    if (isActivated || !CanWork(other)) return;
    FanWhuwhuwhuwhu();
}

void Fan::FanWhuwhuwhuwhu() {
    if (isActivated) return;
    // Covers a call that comes before Start, when both lists would still be empty.
    Gather();
    // -2160 degrees in 2 s is six turns at a steady three per second.
    for (auto& b : fansSprites)
        if (Transform* t = b.Get())
            Tween::LocalRotate(t, Vec3(0, spinDegrees, 0), spinSeconds, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    for (auto& p : particle)
        if (ParticleSystem* ps = p.Get()) ps->Play();
    isActivated = true;
    PlayStats::Count("fansStarted");
    SoundManager::PlaySound("Fan", false, false, 1, false, soundVolume, 0, 0);
    // Without a current zone the fan runs but lifts nobody. An enemy that already has a FanPhysic
    // gets no second one, which would double its push.
    if (EnemyZone* zone = EnemyZone::GetCurrentZone())
        for (EnemyBehaviour* e : zone->GetEnemies())
            if (!e->gameObject().GetComponent<FanPhysic>()) e->gameObject().AddComponent<FanPhysic>();
    EasyVibration::Vibrate(VibrationType::Hard100);
}
