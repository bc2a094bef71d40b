/*
 * Counts won levels towards one quest at a time and pays its reward when claimed, with the quest
 * id and progress held in one static record. Each finished level passes through OnFinishLevel,
 * which saves the count, refreshes the panel and announces a reached target; CompleteQuest then
 * pays and moves on. Initialization has to run first, since it loads the record and hooks up the
 * events.
 */
#include "retention/QuestManager.h"

#include <optional>

#include "combat/PlayerDeath.h"
#include "diag/PlayStats.h"
#include "economy/StockManager.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "platform/app/Log.h"
#include "retention/QuestPanel.h"
#include "save/SaveLoadDataManager.h"

namespace {
// Only the address matters: it is the listener key for a class that has no object to pass as one.
char finishKey;
}

const std::map<int, QuestData>& QuestManager::Chain() {
    static const std::map<int, QuestData> chain = {
        {0, {QuestType::CompleteLevel, 5, "Money", 1500}},
        {1, {QuestType::CompleteLevel, 10, "Money", 3500}},
        {2, {QuestType::CompleteLevel, 15, "Money", 5500}},
    };
    return chain;
}

// Each listener is removed before it is added, so a repeated call does not count one win twice.
void QuestManager::Initialization() {
    LoadSave();
    ApplicationLoader::SaveEvent::Remove(&QuestManager::Save);
    ApplicationLoader::SaveEvent::Add(&QuestManager::Save);
    GameManager::OnFinishLevel.RemoveAll(&finishKey);
    GameManager::OnFinishLevel.Add(&finishKey, [](int level) { OnFinishLevel(level); });
    initialized = true;
}

void QuestManager::LoadSave() {
    auto stored = ::Save::SaveLoadDataManager::Load<std::optional<QuestSave>>(QuestSave::SaveKey);
    if (!stored) {
        CreateDefaultSave();
        return;
    }
    save = *stored;
    // A damaged or edited record is brought back into range.
    if (save.CurrentId < 0) save.CurrentId = 0;
    // With quest 0 a stored progress of 9 becomes 5, which is claimable. An id of 3 or more is
    // kept, because it means the chain is done.
    if (save.Progress < 0) save.Progress = 0;
    if (const QuestData* q = GetQuestData(); q && save.Progress > q->EndProgress) save.Progress = q->EndProgress;
}

void QuestManager::CreateDefaultSave() {
    save = QuestSave{};
    Save();
}

void QuestManager::Save() { ::Save::SaveLoadDataManager::Save(QuestSave::SaveKey, save); }

const QuestData* QuestManager::GetQuestData() {
    const auto& chain = Chain();
    auto it = chain.find(save.CurrentId);
    return it == chain.end() ? nullptr : &it->second;
}

bool QuestManager::Claimable() {
    const QuestData* q = GetQuestData();
    return q && save.Progress >= q->EndProgress;
}

void QuestManager::OnFinishLevel(int) {
    if (PlayerDeath::IsDead()) return;
    const QuestData* q = GetQuestData();
    if (!q || q->Type != QuestType::CompleteLevel) return;  // the chain is done
    if (save.Progress >= q->EndProgress) return;             // waits to be claimed
    ++save.Progress;
    Save();
    if (QuestPanel* p = QuestPanel::Instance()) p->UpdateQuestItem();
    // Raised on the win that reaches the target: 4 of 5 becomes 5 and fires, while the next win
    // returns above. Listeners find the record already saved.
    if (save.Progress >= q->EndProgress) OnQuestComplete.Invoke(save.CurrentId);
}

bool QuestManager::CompleteQuest() {
    const QuestData* q = GetQuestData();
    if (!q || save.Progress < q->EndProgress) return false;
    StockManager::Add(StockType::Money, q->RewardCount);
    PlayStats::Count("questRewards");
    PlayStats::Count("questRewardMoney", q->RewardCount);
    FLICK_LOG("Quest " << save.CurrentId << " claimed: +" << q->RewardCount);
    // Id and progress change together, so surplus wins are not carried over: after quest 0 pays
    // 1500, quest 1 starts at 0 of 10 and a second call returns false.
    ++save.CurrentId;
    save.Progress = 0;
    Save();
    return true;
}

void QuestManager::ResetForTests() {
    save = QuestSave{};
    initialized = false;
    OnQuestComplete.Clear();
}
