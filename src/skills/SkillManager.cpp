/*
 * Keeps the saved skill record, decides when kills add charge, and turns a press of the skill
 * button into a fired skill. Initialization loads the record and subscribes to saving, level start
 * and level finish; each level start then finds that scene's mover and skill objects, and the
 * finish lets them go. Deaths feed OnChargeSkill until the charge is full, and ActionSkill spends
 * it. All state is static, so whatever points into a scene must be refreshed for each level. The
 * panel is told of changes but owns none of the charge.
 */
#include "skills/SkillManager.h"

#include <algorithm>
#include <optional>

#include "ads/FirebaseAnalytics.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "combat/PlayerDeath.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/core/World.h"
#include "route/MoveController.h"
#include "save/SaveEvent.h"
#include "save/SaveLoadDataManager.h"
#include "skills/PlayerUpgrades.h"
#include "skills/SkillPanel.h"
#include "skills/SuperFlick.h"
#include "enemies/Transformation.h"

using namespace engine;

namespace {
// Only the addresses matter: they identify these subscriptions, so the same handlers can be found
// again for removal.
char levelKey, moveKey, deathKey;
engine::Ref<MoveController> mover;
}

// May run more than once: the save handler is removed before it is added, and the level events
// take a key, so handlers don't pile up.
void SkillManager::Initialization() {
    Load();
    ::Save::SaveEvent::Remove(&SkillManager::Save);
    ::Save::SaveEvent::Add(&SkillManager::Save);
    GameManager::OnStartLevel.AddUnique(&levelKey, [](int level) { OnStartLevel(level); });
    GameManager::OnFinishLevel.AddUnique(&levelKey, [](int level) { OnFinishLevel(level); });
}

void SkillManager::Load() {
    auto stored = ::Save::SaveLoadDataManager::Load<std::optional<SkillSave>>(SkillSave::SaveKey);
    if (stored) {
        save = *stored;
        // A stored charge outside 0..100 is pulled back in, for example 140 becomes 100, since the
        // later tests and the ring rely on that range.
        save.ChargeCount = std::clamp(save.ChargeCount, 0, FullCharge);
    } else {
        CreateDefaultSave();
    }
    // Past the demonstration level every player owns the super flick.
    if (LevelsManager::CurrentLevel() >= 3 && save.SkillType != SkillType::SuperFlick) {
        save.SkillType = SkillType::SuperFlick;
        Save();
    }
    UpdatePanel();
    currentSkill = save.SkillType;
}

void SkillManager::CreateDefaultSave() {
    save = SkillSave{};
    Save();
}

void SkillManager::Save() { ::Save::SaveLoadDataManager::Save(SkillSave::SaveKey, save); }

// Without a panel the update is dropped; the panel reads the charge itself when it starts.
void SkillManager::UpdatePanel() {
    if (SkillPanel* p = SkillPanel::Instance()) p->UpdatePanel(save.ChargeCount);
}

void SkillManager::OnStartLevel(int level) {
    isCanCharge = true;
    EnemyHealth::OnSomeDeath.AddUnique(&deathKey, [] { OnChargeSkill(); });
    // The level counts as moving until the mover reports a stop, so the skill is refused before
    // the first halt.
    isPlayerMove = true;
    if (MoveController* old = mover.Get()) {
        old->OnStartMove.RemoveAll(&moveKey);
        old->OnEndMove.RemoveAll(&moveKey);
    }
    mover = FindObjectOfType<MoveController>();
    if (MoveController* m = mover.Get()) {
        m->OnStartMove.AddUnique(&moveKey, [] { OnStartMove(); });
        m->OnEndMove.AddUnique(&moveKey, [] { OnEndMove(); });
    }
    // These are raw pointers into the previous scene, so they must go before the new level's
    // skills are entered.
    skill.clear();
    // The transformation skills are the level's transformation; firing
    // always runs the super flick all the same.
    if (SuperFlick* s = FindObjectOfType<SuperFlick>()) skill[SkillType::SuperFlick] = s;
    if (Transformation* t = Transformation::Instance()) {
        skill[SkillType::TransChick] = t;
        skill[SkillType::TransSheep] = t;
    }
    // Levels count from zero, so 2 is the third level. The charge is filled here even if the grant
    // after level 1 was missed, for instance when this level is started directly.
    if (level == DemonstrateSkillLevel) {
        save.SkillType = SkillType::SuperFlick;
        save.ChargeCount = FullCharge;
        UpdatePanel();
    }
    currentSkill = SkillType::SuperFlick;
}

void SkillManager::OnFinishLevel(int level) {
    if (MoveController* m = mover.Get()) {
        m->OnStartMove.RemoveAll(&moveKey);
        m->OnEndMove.RemoveAll(&moveKey);
    }
    mover.Reset();
    skill.clear();
    // Only the end of level 1 grants the full skill, and it is stored at once so that it survives
    // a restart before level 2.
    if (level != 1) return;
    save.SkillType = SkillType::SuperFlick;
    save.ChargeCount = FullCharge;
    Save();
    UpdatePanel();
}

// Adds one step per upgrade level: 3 for each of the first five (0.15 × 20), then 1 (0.05 × 20).
// Level 1 gives 23, level 5 gives 35 and level 30 gives 60, so a full charge takes 5, 3 or 2
// kills.
int SkillManager::UpgradeChargeByHuman() {
    const int level = PlayerUpgrades::GetUpgrade(UpgradeType::SkillCharge).Level;
    int charge = ChargeByHuman;
    for (int i = 1; i <= level; ++i)
        charge += static_cast<int>((i <= 5 ? 0.15 : 0.05) * static_cast<double>(ChargeByHuman));
    return charge;
}

void SkillManager::OnChargeSkill() {
    if (!isCanCharge) return;
    if (save.ChargeCount >= FullCharge || GameManager::BonusLevelType != BonusLevelType::None) return;
    // The sum is capped: 92 + 23 would be 115 and is kept as 100.
    save.ChargeCount = std::min(FullCharge, save.ChargeCount + UpgradeChargeByHuman());
    UpdatePanel();
}

ISkill* SkillManager::GetCurrentSkill() {
    currentSkill = SkillType::SuperFlick;
    auto it = skill.find(SkillType::SuperFlick);
    return it == skill.end() ? nullptr : it->second;
}

// Every refusal comes before the first change, so a failed press costs neither charge nor a
// statistic.
bool SkillManager::ActionSkill() {
    if (isPlayerMove || PlayerDeath::isReviveAnimationNow) return false;
    EnemyZone* zone = EnemyZone::GetCurrentZone();
    if (!zone || zone->isDone) return false;  // no zone to strike: refused
    if (save.ChargeCount < FullCharge) return false;
    ISkill* s = GetCurrentSkill();
    if (!s) return false;  // a level without the skill's behaviour: refused, nothing spent
    // Charging closes before the skill starts, because the callback reopens it. In the other
    // order, a skill that finished inside Action would leave charging closed. Kills made while the
    // skill runs add nothing to the next charge.
    isCanCharge = false;
    s->Action([] { isCanCharge = true; });
    FirebaseAnalytics::OnSkillUse(SkillName(currentSkill));
    PlayStats::Count("skillsUsed");
    save.ChargeCount = 0;
    UpdatePanel();
    return true;
}

void SkillManager::SetCurrentSkill(SkillType skillType) {
    currentSkill = skillType;
    save.SkillType = skillType;
    save.ChargeCount = FullCharge;
    save.LevelCount = 1;
    // The record is updated before the panel is called, since ShowPanel reads the owned type back
    // from it.
    Save();
    if (SkillPanel* p = SkillPanel::Instance()) {
        p->UpdateView(skillType);
        p->UpdatePanel(save.ChargeCount);
        p->ShowPanel();
    }
}

void SkillManager::SetCurrentChargeToZero(bool withEffect) {
    // Must come before the charge is cleared: the panel reads the current charge for its "-N"
    // text, so a charge of 69 shows "-69".
    if (SkillPanel* p = SkillPanel::Instance()) p->MinusEnergy(withEffect);
    save.ChargeCount = 0;
    Save();
    UpdatePanel();
}

// Resets memory only; the stored record and the event subscriptions stay as they are.
void SkillManager::ResetForTests() {
    save = SkillSave{};
    currentSkill = SkillType::None;
    isCanCharge = false;
    isPlayerMove = false;
    skill.clear();
    mover.Reset();
}
