/*
 * Runs a boss's waves as a chain: Activate holds the soldiers back and calls TrySend, and each
 * wave sent leads to the next TrySend, by timer or, with waitForDeath, through OnDeath. The call
 * that finds nobody left to send ends the chain: it moves the boss in, or leaves Update to wait
 * for the zone's end and start the escape. sendedEnemies tells sent soldiers from held ones, and
 * isActivated gates both TrySend and Update. Delayed calls hold a Ref, as the boss may be
 * destroyed before they run.
 */
#include "enemies/ArmyController.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "combat/MoveToTarget.h"
#include "diag/PlayStats.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

using namespace engine;

int ArmyController::CountPerSend(int soldiers, int waves) {
    waves = std::max(1, waves);
    // nearbyint rounds half to even in the default rounding mode.
    const int n = static_cast<int>(std::nearbyint(static_cast<double>(soldiers) / waves));
    // One soldier in 3 waves rounds to 0. A limit of 0 would send nobody, and TrySend would take
    // that for the soldiers being spent.
    return std::max(1, n);
}

// Prefers the zone stored by Activate, then the boss's own, and falls back to the current zone.
EnemyZone* ArmyController::Zone() const {
    if (EnemyZone* z = zone.Get()) return z;
    if (const EnemyBehaviour* b = gameObject().GetComponent<EnemyBehaviour>(); b && b->EnemyZone) return b->EnemyZone.Get();
    return EnemyZone::GetCurrentZone();
}

std::vector<EnemyBehaviour*> ArmyController::Soldiers() const {
    std::vector<EnemyBehaviour*> out;
    EnemyZone* z = Zone();
    if (!z) return out;
    const EnemyBehaviour* self = gameObject().GetComponent<EnemyBehaviour>();
    for (EnemyBehaviour* e : z->GetEnemies()) {
        if (e == self) continue;
        const EnemyHealth* h = e->EnemyHealth.Get();
        // The dead are left out, so a soldier killed while held back takes no place in a wave.
        if (h && h->IsDeath()) continue;
        out.push_back(e);
    }
    return out;
}

void ArmyController::Activate() {
    sendedEnemies.clear();
    isActivated = true;
    // Stored before the boss may be taken out of its zone below, so later lookups still find the
    // same soldiers.
    zone = Zone();
    health = gameObject().GetComponent<EnemyHealth>();
    move = gameObject().GetComponent<MoveToTarget>();
    const std::vector<EnemyBehaviour*> soldiers = Soldiers();
    for (EnemyBehaviour* e : soldiers)
        if (MoveToTarget* m = e->MoveToTarget.Get()) {
            m->Stop();
            m->IsCanMove = false;
        }
    if (soldiers.empty()) return;
    countPerSend = CountPerSend(static_cast<int>(soldiers.size()), sendArmyCount);
    if (EnemyHealth* h = health.Get()) {
        h->OnDeath.Remove(this);
        h->OnDeath.Add(this, [this] { OnBossDeath(); });
    }
    // Update starts the escape only when the zone is done. Were the boss still counted in it, each
    // would wait for the other.
    if (escapePoint)
        if (EnemyZone* z = zone.Get())
            if (EnemyBehaviour* self = gameObject().GetComponent<EnemyBehaviour>()) {
                z->RemoveFromZone(self);
                // No longer one of the zone's: its death must not count towards the zone's end either.
                if (EnemyHealth* h = health.Get()) h->OnDeath.RemoveAll(z);
            }
    TrySend();
}

void ArmyController::TrySend() {
    if (!isActivated) return;
    if (const EnemyHealth* h = health.Get(); h && h->IsDeath()) return;
    std::vector<EnemyBehaviour*> candidates;
    for (EnemyBehaviour* e : Soldiers()) {
        const bool sent = std::any_of(sendedEnemies.begin(), sendedEnemies.end(),
                                      [e](const Ref<EnemyBehaviour>& s) { return s.Get() == e; });
        if (!sent) candidates.push_back(e);
    }
    int sentNow = 0;
    // Ten soldiers in 3 waves give a limit of 3, so with no losses the waves are 3, 3 and 4: the
    // last ignores the limit and takes what rounding left over.
    const bool lastWave = sendedCount + 1 >= sendArmyCount;
    for (EnemyBehaviour* e : candidates) {
        if (!lastWave && sentNow >= countPerSend) break;
        if (MoveToTarget* m = e->MoveToTarget.Get()) {
            m->IsCanMove = true;
            m->Move();
        }
        if (EnemyHealth* h = e->EnemyHealth.Get()) h->OnDeath.Add(this, [this] { OnDeath(); });
        sendedEnemies.emplace_back(e);
        ++sentNow;
    }
    if (sentNow > 0) {
        currentSendMatesCount += sentNow;
        ++sendedCount;
        PlayStats::Count("wavesSent");
        SoundManager::PlaySound("Boss1Attack", false, false, 1, false, 0.4f);
        if (Animator* a = animator.Get()) a->SetTrigger("SendArmy");
        if (!waitForDeath) {
            Ref<ArmyController> self(this);
            delaySend.Cancel();
            delaySend = DelayCallManager::DelayCall(
                [self] {
                    if (ArmyController* c = self.Get()) c->TrySend();
                },
                sendArmyDelay);
        }
        return;
    }
    // Nobody was left to send. A boss with an escape point stays activated here, because Update
    // needs that to notice the zone's end.
    if (!escapePoint) {
        isActivated = false;
        if (MoveToTarget* m = move.Get()) {
            m->IsCanMove = true;
            m->Move();
        }
    }
}

void ArmyController::OnDeath() {
    if (!waitForDeath) return;
    // Counts down the soldiers sent and still alive: after a wave of 3, the first two deaths
    // return here and the third schedules the next wave.
    if (--currentSendMatesCount > 0) return;
    Ref<ArmyController> self(this);
    delaySend.Cancel();
    delaySend = DelayCallManager::DelayCall(
        [self] {
            if (ArmyController* c = self.Get()) c->TrySend();
        },
        nextWaveAfterDeaths);
}

void ArmyController::OnBossDeath() {
    delaySend.Cancel();
    // Soldiers already sent can still die later and schedule a wave through OnDeath; with this
    // cleared, that TrySend returns at once.
    isActivated = false;
    // Caught before it got away: a kill, not an escape.
    if (fleeing) PlayStats::Count("bossesFled", -1);
    fleeing = false;
    // The soldiers still held back go now: nobody is left to send them, and
    // the zone is finished only when they are dead.
    for (EnemyBehaviour* e : Soldiers()) {
        const bool sent = std::any_of(sendedEnemies.begin(), sendedEnemies.end(),
                                      [e](const Ref<EnemyBehaviour>& s) { return s.Get() == e; });
        if (sent) continue;
        if (MoveToTarget* m = e->MoveToTarget.Get()) {
            m->IsCanMove = true;
            m->Move();
        }
    }
}

void ArmyController::Update() {
    if (!isActivated || !escapePoint || fleeing) return;
    const EnemyZone* z = zone.Get();
    if (!z || !z->isDone) return;
    if (const EnemyHealth* h = health.Get(); h && h->IsDeath()) return;
    // Stops a wave still pending from being sent during the flight, while fleeing keeps Update
    // from starting it again.
    isActivated = false;
    fleeing = true;
    SoundManager::PlaySound("ThrowLaugh", false, false, 1, false, 0.3f);
    PlayStats::Count("bossesFled");
    if (MoveToTarget* m = move.Get()) {
        m->IsCanMove = true;
        Ref<ArmyController> self(this);
        m->Move(escapePoint->position(), [self] {
            if (ArmyController* c = self.Get()) GameObject::Destroy(&c->gameObject());
        });
    }
}

void ArmyController::OnDestroy() {
    delaySend.Cancel();
    if (EnemyHealth* h = health.Get()) h->OnDeath.Remove(this);
    // The death callbacks given out in TrySend capture this as a plain pointer, so they must be
    // gone before the boss is, as its soldiers may outlive it.
    for (auto& s : sendedEnemies)
        if (EnemyBehaviour* e = s.Get())
            if (EnemyHealth* h = e->EnemyHealth.Get()) h->OnDeath.RemoveAll(this);
}
