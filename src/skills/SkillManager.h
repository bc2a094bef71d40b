#pragma once
// The player's one skill and its charge. Each enemy death anywhere in a level
// adds charge (more with the SkillCharge upgrade); a full charge lets the
// skill button fire the skill, which is always the super flick (the saved
// type only picks the button's icon and the transformation kind). The charge
// is handed out full for the first time at the end of the second level, and
// full again at the start of the third (the demonstration level).
//
// The record "Skill" (stored "SkillSave") is written on the save event and
// whenever a skill is granted or drained; charge gained from kills waits for
// the save event.
#include <map>

#include "platform/core/ResetRegistry.h"

#include "skills/SkillType.h"

class SuperFlick;

class SkillManager {
public:
    static constexpr int DemonstrateSkillLevel = 2;
    static constexpr int ChargeByHuman = 20;
    static constexpr int FullCharge = 100;

    // Loads the record and subscribes (each once): the save event, the level start and finish.
    static void Initialization();
    static void Load();
    static void Save();
    static void CreateDefaultSave();

    static int GetSkillCharge() { return save.ChargeCount; }
    // The saved type (the icon), not the skill that fires.
    static SkillType GetCurrentSkillType() { return save.SkillType; }
    // The offer screen granted a skill: owned, full, stored, shown.
    static void SetCurrentSkill(SkillType skillType);
    // A hazard drains the charge (the button shows the loss first).
    static void SetCurrentChargeToZero(bool withEffect);
    // The skill of the level scene that fires: the super flick, or null when the level has none.
    static ISkill* GetCurrentSkill();
    // The skill button was pressed: true when the skill fired. A refused press changes nothing.
    static bool ActionSkill();
    // Charge per kill: 20 + 3·min(L, 5) + max(L − 5, 0) for SkillCharge level L.
    static int UpgradeChargeByHuman();

    static void OnStartLevel(int level);
    static void OnFinishLevel(int level);
    static void OnChargeSkill();
    static void OnStartMove() { isPlayerMove = true; }
    static void OnEndMove() { isPlayerMove = false; }

    static bool IsCanCharge() { return isCanCharge; }
    static bool IsPlayerMove() { return isPlayerMove; }
    static void ResetForTests();

private:
    static void UpdatePanel();
    static inline SkillSave save;
    static inline SkillType currentSkill = SkillType::None;
    static inline bool isCanCharge = false;
    static inline bool isPlayerMove = false;
    static inline std::map<SkillType, ISkill*> skill;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool skillManagerReset = engine::ResetRegistry::Add(&SkillManager::ResetForTests);
