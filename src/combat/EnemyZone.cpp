/*
 * Groups enemies into zones and moves the player on when a zone is cleared. The first zone to
 * start builds the shared list; each zone then gathers its enemies and listens for their deaths.
 * Activate wakes the enemies, and CheckMoveNext, run on activation and after each death, ends the
 * zone once the count of deaths reaches the size of the list. MoveNext follows after waitTime.
 * Finishing a level resets the shared progress and cancels the pending moves.
 */
#include "combat/EnemyZone.h"

#include <algorithm>

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/Hand.h"
#include "combat/PlayerDeath.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/Random.h"
#include "platform/core/World.h"
#include "route/MoveController.h"
#include "ui/LevelProgressPanel.h"

using namespace engine;

namespace {
// Just its address is used, as the owner key for a handler that belongs to no object.
char finishKey;
}

void EnemyZone::EnsureSubscribed() {
    if (subscribed) return;
    subscribed = true;
    GameManager::OnFinishLevel.AddUnique(&finishKey, [](int level) { OnFinishLevel(level); });
}

void EnemyZone::Initialization() {
    EnsureSubscribed();
    initialized = true;
    currentZoneIndex = 0;
    zones.clear();
    GameObject* parent = GameObject::Find("EnemyZones");
    if (!parent) return;
    for (int i = 0; i < parent->transform().childCount(); ++i) {
        EnemyZone* z = parent->transform().GetChild(i)->gameObject().GetComponent<EnemyZone>();
        if (!z) continue;
        // ZoneIndex is the child's position under the parent and later serves as an index into
        // zones; the two agree as long as every child carries an EnemyZone.
        z->ZoneIndex = i;
        zones.emplace_back(z);
    }
}

std::vector<EnemyZone*> EnemyZone::GetZones() {
    std::vector<EnemyZone*> out;
    for (auto& z : zones)
        if (z) out.push_back(z.Get());
    return out;
}

EnemyZone* EnemyZone::GetCurrentZone() {
    if (currentZoneIndex < 0 || currentZoneIndex >= static_cast<int>(zones.size())) return nullptr;
    return zones[static_cast<size_t>(currentZoneIndex)].Get();
}

std::vector<EnemyBehaviour*> EnemyZone::GetAllEnemies() {
    std::vector<EnemyBehaviour*> out;
    for (auto& z : zones)
        if (z)
            for (EnemyBehaviour* e : z->GetEnemies()) out.push_back(e);
    return out;
}

std::vector<EnemyBehaviour*> EnemyZone::GetEnemies() const {
    std::vector<EnemyBehaviour*> out;
    for (auto& e : enemies)
        if (e) out.push_back(e.Get());
    return out;
}

void EnemyZone::Start() {
    // OnFinishLevel clears the flag, so the first zone to start afterwards rebuilds the list.
    if (!initialized) Initialization();
    for (EnemyBehaviour* e : gameObject().GetComponentsInChildren<EnemyBehaviour>()) AddEnemyToZone(e);
}

void EnemyZone::OnDestroy() { delayCall.Cancel(); }

void EnemyZone::AddEnemyToZone(EnemyBehaviour* enemy) {
    if (!enemy) return;
    enemies.emplace_back(enemy);
    enemy->EnemyZone = this;
    if (::EnemyHealth* h = enemy->EnemyHealth.Get()) {
        Ref<EnemyZone> self(this);
        Ref<EnemyBehaviour> who(enemy);
        h->OnDeath.Add(this, [self, who] {
            if (EnemyZone* z = self.Get()) z->CountDeath(who);
        });
    }
}

void EnemyZone::CountDeath(const Ref<EnemyBehaviour>& who) {
    // Remembers who died, not just how many, so that RemoveFromZone can take exactly those deaths
    // back.
    countedDeaths.push_back(who);
    OnEnemyDeath();
}

void EnemyZone::RemoveFromZone(EnemyBehaviour* enemy) {
    // The entry goes, and destroyed ones with it. Whatever deaths those had
    // counted go with them: kept, the count would outrun the list and the
    // zone would end with enemies of it still standing.
    std::erase_if(enemies, [this, enemy](const Ref<EnemyBehaviour>& e) {
        // Keeps living entries other than the one being removed; empty references fall through and
        // are erased.
        if (e && e.Get() != enemy) return false;
        // Compared by token because a destroyed enemy no longer yields a pointer.
        const auto same = [&e](const Ref<EnemyBehaviour>& d) { return d.Token() == e.Token(); };
        // With three enemies and one death, removing the dead one leaves two entries and a count
        // of 0, so two more deaths are needed.
        deathEnemiesCount -= static_cast<int>(std::count_if(countedDeaths.begin(), countedDeaths.end(), same));
        std::erase_if(countedDeaths, same);
        return true;
    });
}

void EnemyZone::OnTransformation(EnemyBehaviour* from, EnemyBehaviour* to) {
    // Nothing checks for the end of the zone between the two calls, so it cannot finish while the
    // replacement is not yet listed.
    RemoveFromZone(from);
    AddEnemyToZone(to);
}

void EnemyZone::Activate() {
    if (isDone) return;
    currentZoneIndex = ZoneIndex;
    for (EnemyBehaviour* e : GetEnemies()) e->Activate();
    activated = true;
    OnNewZoneActivate.Invoke();
    // The enemies may all have died before the rig arrived, and those deaths could not end the
    // zone then. A zone without enemies also ends here.
    if (CheckMoveNext()) return;
    if (GameManager::BonusLevelType != BonusLevelType::None) return;
    const int r = Random::Range(0, 5);
    const bool beckon = ZoneIndex == 0 ? (r == 0 || LevelsManager::CurrentLevel() == 0) : r == 0;
    if (beckon) Hand::PlayComeonAnimation();
}

void EnemyZone::OnEnemyDeath() {
    ++deathEnemiesCount;
    CheckMoveNext();
}

bool EnemyZone::CheckMoveNext() {
    if (PlayerDeath::IsDead() || GameManager::BonusLevelType == BonusLevelType::Speed) return false;
    // A death can be counted before activation; the count is kept and tested again by Activate.
    if (deathEnemiesCount < static_cast<int>(enemies.size())) return false;
    // Once per zone, and only once the rig has reached it.
    if (!activated || isDone) return false;
    Hand::StartRandomFunAnimation();
    ++zoneEnded;
    if (LevelProgressPanel* bar = LevelProgressPanel::Instance())
        bar->UpdatePanel(static_cast<int>(zones.size()), zoneEnded);
    isDone = true;
    delayCall = DelayCallManager::DelayCall(
        [] {
            // Looked up when the delay runs out, so a mover that has gone by then is simply
            // skipped.
            if (MoveController* mover = FindObjectOfType<MoveController>()) mover->MoveNext();
        },
        waitTime, true);
    return true;
}

void EnemyZone::KillAll() {
    if (ApplicationLoader::IsLoaded && !GameManager::IsGameStarted) return;
    bool killed = false;
    // GetEnemies returns a copy, so deaths that change the zone's own list do not disturb the
    // loop.
    for (EnemyBehaviour* e : GetEnemies()) {
        ::EnemyHealth* h = e->EnemyHealth.Get();
        if (h && !h->IsDeath()) {
            // Each death reaches CountDeath through the OnDeath event, so the last one ends the
            // zone without a further call.
            h->Death("idle");
            killed = true;
        }
    }
    // With nobody left to kill no event will come, so the zone is checked directly.
    if (!killed) CheckMoveNext();
}

void EnemyZone::OnFinishLevel(int) {
    zoneEnded = 0;
    initialized = false;
    OnNewZoneActivate.Clear();
    // A move still waiting must not run after the level has finished.
    for (auto& z : zones)
        if (z) z->delayCall.Cancel();
}

void EnemyZone::ResetForTests() {
    zones.clear();
    currentZoneIndex = 0;
    initialized = false;
    zoneEnded = 0;
    subscribed = false;
    OnNewZoneActivate.Clear();
}

void EnemyZones::Start() {
    // This list belongs to the component and is separate from the static one in EnemyZone.
    zones.clear();
    for (EnemyZone* z : gameObject().GetComponentsInChildren<EnemyZone>()) zones.emplace_back(z);
}

EnemyZone* EnemyZones::GetEnemyZone() const {
    // Returns the first zone in list order that is not done, or null when none is left.
    for (auto& z : zones)
        if (z && !z->isDone) return z.Get();
    return nullptr;
}

std::vector<EnemyBehaviour*> EnemyZones::GetAllEnemies() const {
    std::vector<EnemyBehaviour*> out;
    for (auto& z : zones)
        if (z)
            for (EnemyBehaviour* e : z->GetEnemies()) out.push_back(e);
    return out;
}
