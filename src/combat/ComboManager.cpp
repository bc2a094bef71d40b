#include "combat/ComboManager.h"

#include <algorithm>

#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "platform/app/Log.h"
#include "platform/time/Time.h"

using namespace engine;

void ComboManager::Awake() {
    isWork = true;
    instance = this;
    comboData = ComboData{};
    Ref<ComboManager> self(this);
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (ComboManager* c = self.Get()) c->OnStartLevel();
    });
}

void ComboManager::OnDestroy() {
    // The level events outlive the level scene: leave nothing behind that
    // would reach this instance once it is gone.
    GameManager::OnStartLevel.RemoveAll(this);
    EnemyHealth::OnSomeDeath.RemoveAll(this);
    EnemyZone::OnNewZoneActivate.RemoveAll(this);
    if (instance.Get() == this) instance.Reset();
}

void ComboManager::OnStartLevel() {
    if (!isWork) return;
    // Both events are cleared when a level finishes, so the subscriptions are
    // renewed per level; removing first keeps a second start from doubling them.
    Ref<ComboManager> self(this);
    EnemyHealth::OnSomeDeath.AddUnique(this, [self] {
        if (ComboManager* c = self.Get()) c->OnSomeDeath();
    });
    EnemyZone::OnNewZoneActivate.AddUnique(this, [] {});
    comboData = ComboData{};
}

void ComboManager::Update() {
    const float dt = Time::deltaTime();
    currentDeathComboTime -= dt;
    currentHitByOtherTime -= dt;
}

void ComboManager::OnSomeDeath() {
    if (currentDeathComboTime <= 0) currentDeathCount = 0;
    currentDeathComboTime = deathComboTime;
    ++currentDeathCount;
    if (currentDeathCount < 2) return;
    ++comboData.DeathComboCount;
    comboData.MaxDeath = std::max(comboData.MaxDeath, currentDeathCount);
    PlayStats::Combo(currentDeathCount);
    OnDeathCombo.Invoke(currentDeathCount);
}

void ComboManager::CountHitByOther() {
    if (currentHitByOtherTime <= 0) currentHitByOtherCount = 0;
    currentHitByOtherTime = hitByOtherTime;
    ++currentHitByOtherCount;
    ++comboData.HitByOtherCount;
    comboData.MaxHitByOther = std::max(comboData.MaxHitByOther, currentHitByOtherCount);
    OnHitByOtherCombo.Invoke(currentHitByOtherCount);
    FLICK_LOG("HitByOther " << currentHitByOtherCount);
}

void ComboManager::OnHitByOtherEnemy() {
    ComboManager* c = instance.Get();
    if (c && c->isWork) c->CountHitByOther();
}

void ComboManager::OnHitAdditionalEnemy() {
    if (ComboManager* c = instance.Get()) c->OnSomeDeath();
}

ComboData ComboManager::GetComboData() {
    ComboManager* c = instance.Get();
    return c && c->isWork ? c->comboData : ComboData{};
}

void ComboManager::ResetForTests() {
    // The instance is a weak handle that empties with its object; a live one
    // (a test's own) starts its record and chains again.
    if (ComboManager* c = instance.Get()) {
        c->comboData = ComboData{};
        c->currentDeathCount = c->currentHitByOtherCount = 0;
        c->currentDeathComboTime = c->currentHitByOtherTime = 0;
    }
    OnDeathCombo.Clear();
    OnHitByOtherCombo.Clear();
}
