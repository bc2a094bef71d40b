/*
 * Start takes the enemy's body over and books the end of the lift, Update pushes the collected
 * bodies while isWork is set, and the delayed call clears isWork before killing the enemy.
 */
#include "props/FanPhysic.h"

#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "combat/PlayerDamager.h"
#include "enemies/ChickenPhysic.h"
#include "flow/DelayCallManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

using namespace engine;

void FanPhysic::Start() {
    PhysicBase* p = GetComponent<PhysicBase>();
    // Leaving here keeps isWork false, so Update pushes nothing and no death is booked.
    if (!p || p->IsDeath()) return;
    physic = p;
    if (auto* e = dynamic_cast<EnemyPhysic*>(p)) {
        e->EnableRagDoll();
        if (Rigidbody* pelvis = e->pelvis.Get())
            Tween::LocalRotate(&pelvis->transform(), Vec3(360, 0, 0), liftSeconds, RotateMode::LocalAxisAdd);
        for (Rigidbody* rb : e->GetRbs()) rbs.emplace_back(rb);
    } else if (auto* c = dynamic_cast<ChickenPhysic*>(p)) {
        // An animal is one body: it turns over once as it rises, and a
        // lifted animal bites nobody.
        c->EnablePhysic();
        Tween::LocalRotate(&transform(), Vec3(360, 0, 0), liftSeconds, RotateMode::LocalAxisAdd);
        if (Rigidbody* rb = c->GetRb()) rbs.emplace_back(rb);
        if (PlayerDamager* d = GetComponent<PlayerDamager>()) d->CanDamage = false;
    }
    p->setEnabled(false);
    isWork = true;
    Ref<FanPhysic> self(this);
    DelayCallManager::DelayCall(
        [self] {
            FanPhysic* f = self.Get();
            // The enemy may have been destroyed during the lift.
            if (!f) return;
            f->isWork = false;
            if (EnemyHealth* h = f->GetComponent<EnemyHealth>()) h->Death("fan");
        },
        liftSeconds, true);
}

void FanPhysic::Update() {
    if (!isWork) return;
    // VelocityChange ignores mass, so heavy and light bodies gain the same speed. A 0.02 s frame
    // adds 15 * 0.02 = 0.3 units per second, and the frame time keeps the total independent of
    // frame rate.
    const Vec3 push(0, lift * Time::deltaTime(), 0);
    for (auto& r : rbs)
        if (Rigidbody* rb = r.Get()) rb->AddForce(push, ForceMode::VelocityChange);
}
