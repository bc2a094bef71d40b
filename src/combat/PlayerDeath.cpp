/*
 * Counts hits down to a death and carries it through to a revive or a finished level. OnDeath runs
 * for each hit; the one that uses up the health starts slow motion, turns the view and, after a
 * hold, reaches AfterDeathTurn, which offers the revive or finishes the level. Accepting leads to
 * Revived, which runs the super flick if the zone still needs it and ends in EndRevive. The flags
 * isDead and isReviveAnimationNow keep a second death from starting meanwhile.
 */
#include "combat/PlayerDeath.h"

#include "audio/EasyVibration.h"
#include "ads/ApplovinManager.h"
#include "combat/EnemyZone.h"
#include "combat/HandControllerNew.h"
#include "combat/PlayerDamageEffect.h"
#include "diag/PlayStats.h"
#include "flow/DelayCallManager.h"
#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "skills/SuperFlick.h"
#include "ui/GameOverPanel.h"

using namespace engine;

PlayerDeath* PlayerDeath::Instance() {
    if (!instance) instance = FindObjectOfType<PlayerDeath>();
    return instance.Get();
}

bool PlayerDeath::IsDead() {
    PlayerDeath* p = Instance();
    return !p || p->isDead;
}

void PlayerDeath::SetHealth(int hp) {
    if (PlayerDeath* p = Instance()) p->health = hp;
}

void PlayerDeath::Awake() {
    instance = this;
    isReviveAnimationNow = false;
}

void PlayerDeath::Start() {
    rigidbody = gameObject().GetComponent<Rigidbody>();
    isDead = false;
    Ref<PlayerDeath> self(this);
    EnemyZone::OnNewZoneActivate.AddUnique(this, [self] {
        if (PlayerDeath* p = self.Get()) p->health = maxHealth;
    });
}

void PlayerDeath::OnDestroy() {
    EnemyZone::OnNewZoneActivate.Remove(this);
    // Another rig may have taken over the reference in its Awake, so only the registered one
    // clears it.
    if (instance.Get() == this) instance.Reset();
}

void PlayerDeath::OnDeath(const Vec3& sourcePosition, EnemyType enemyType, int enemyIndex) {
    // On a speed bonus level a hit costs no health, is not counted and gives no feedback.
    if (GameManager::BonusLevelType == BonusLevelType::Speed) return;
    --health;
    ++PlayStats::Current().hitsTaken;
    FLICK_LOG("ReceiveDamage" << " from " << sourcePosition.x << "," << sourcePosition.z << " rig " << transform().position().x << "," << transform().position().z << " fwd " << transform().forward().x << "," << transform().forward().z);
    EasyVibration::Vibrate(VibrationType::Norm30);
    PlayerDamageEffect::Hit(sourcePosition);
    // Hits during the death turn or the revive still flash and lower health, but go no further.
    // From a full 4, the fourth hit is the first to pass this test.
    if (health > 0 || isDead || isReviveAnimationNow) return;
    isDead = true;
    OnPlayerDeath.Invoke();
    SlowMotion::StartSlowMotion(true);
    KillByEnemyType = enemyType;
    KillByEnemyID = enemyIndex;
    // Only x and z come from the source. The height is the rig's own plus 1.3, so the source's
    // height does not tilt the view.
    const Vec3 look(sourcePosition.x, transform().position().y + lookHeight, sourcePosition.z);
    Ref<PlayerDeath> self(this);
    auto after = [self] {
        DelayCallManager::DelayCall(
            [self] {
                if (PlayerDeath* p = self.Get()) p->AfterDeathTurn();
            },
            deathHoldSeconds, false);
    };
    // With no view to turn, the hold starts at once, so the death is still resolved.
    if (HandControllerNew* view = gameObject().GetComponentInChildren<HandControllerNew>())
        view->LooKAtPosition(look, after);
    else
        after();
}

void PlayerDeath::AfterDeathTurn() {
    SlowMotion::StopSlowMotion();
    if (CanRevive()) {
        PauseManager::Pause();
        Ref<PlayerDeath> self(this);
        auto revive = [self] {
            if (PlayerDeath* p = self.Get()) p->Revived();
        };
        if (GameOverPanel* panel = GameOverPanel::Instance())
            panel->ShowRevivePanel(revive);
        else
            GameManager::FinishLevel();  // no end screen to offer it on: as if declined
    } else {
        GameManager::FinishLevel();
    }
    EasyVibration::Vibrate(VibrationType::Hard200);
}

bool PlayerDeath::CanRevive() const { return ApplovinManager::CanShowRewardedAd(); }

void PlayerDeath::Revived() {
    ++PlayStats::Current().revives;
    PauseManager::Unpause();
    isDead = false;
    // Takes over from isDead, so that hits during the clearing flick cannot kill again before
    // EndRevive.
    isReviveAnimationNow = true;
    EnemyZone* zone = EnemyZone::GetCurrentZone();
    if (!zone || zone->CheckMoveNext()) {
        EndRevive();
        return;
    }
    Ref<PlayerDeath> self(this);
    auto done = [self] {
        if (PlayerDeath* p = self.Get()) p->EndRevive();
    };
    if (SuperFlick* flick = FindObjectOfType<SuperFlick>())
        flick->SuperDuperFlick(done);
    else
        done();
}

void PlayerDeath::EndRevive() {
    isReviveAnimationNow = false;
    OnPlayerRevive.Invoke();
}

void PlayerDeath::ResetForTests() {
    isReviveAnimationNow = false;
    instance.Reset();
}
