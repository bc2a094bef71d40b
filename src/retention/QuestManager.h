#pragma once
// The quest chain: three quests in a row, each asking for a number of won
// levels (5, 10, 15) and paying coins when claimed (1500, 3500, 5500). A won
// level counts (a bonus level too), a lost one does not; progress stops at
// the target until the reward is claimed. After the third claim the chain
// is done: nothing more is counted or paid.
//
// The record "QuestSave" is written at every count, at every claim, when a
// default record is created and on the save event. Started at boot
// (Initialization), before any quest screen opens or level ends.
#include <map>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/ResetRegistry.h"
#include "save/SaveCodec.h"

enum class QuestType : int { CompleteLevel = 0 };

struct QuestData {
    QuestType Type = QuestType::CompleteLevel;
    int EndProgress = 0;
    std::string RewardImage;
    int RewardCount = 0;
};

struct QuestSave {
    static constexpr const char* SaveKey = "QuestSave";
    int CurrentId = 0;
    int Progress = 0;

    FLICK_SAVE_FIELDS(QuestSave, CurrentId, Progress)
};

class QuestManager {
public:
    static inline engine::Event<int> OnQuestComplete;  // the quest id, when its target is reached

    static void Initialization();
    static void LoadSave();
    static void CreateDefaultSave();
    static void Save();
    static const QuestSave& GetSave() { return save; }
    static const std::map<int, QuestData>& Chain();
    // The current quest, or nullptr once the chain is done (id 3 and on).
    static const QuestData* GetQuestData();
    static bool AllDone() { return GetQuestData() == nullptr; }
    // Whether the current quest's reward waits to be claimed.
    static bool Claimable();

    static void OnFinishLevel(int level);
    // Pays the current quest and moves to the next; nothing unless claimable.
    static bool CompleteQuest();

    static void SetSaveForTests(const QuestSave& s) { save = s; }
    static void ResetForTests();

private:
    static inline QuestSave save;
    static inline bool initialized = false;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool questManagerReset = engine::ResetRegistry::Add(&QuestManager::ResetForTests);
