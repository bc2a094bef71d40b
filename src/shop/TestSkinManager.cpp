/*
 * Lends the player a hand for an event level and takes it back when another level is prepared.
 * WearTrialSkin puts it on, remembers the level and subscribes to the game's prepare event;
 * OnPrepareLevel compares levels, restores the saved skin and unsubscribes.
 */
#include "shop/TestSkinManager.h"

#include "combat/Hand.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "shop/ShopManager.h"

namespace {
// Only its address matters, as the key that adds and removes the subscription.
char prepareKey;
}

const std::map<int, HandView>& TestSkinManager::testSkins() {
    static const std::map<int, HandView> table = {
        {3, HandView::SheepWizard},  {7, HandView::LowGravity},     {10, HandView::NakedHand},
        {14, HandView::HulkHand},    {17, HandView::ChickenWizard}, {21, HandView::SheepWizard},
        {24, HandView::LowGravity},  {27, HandView::NakedHand},     {33, HandView::HulkHand},
        {36, HandView::LowGravity},
    };
    return table;
}

bool TestSkinManager::CanShowPanel() {
    if (GameManager::BonusLevelType != BonusLevelType::None) return false;
    return LevelsManager::IsEventLevel(LevelsManager::GetLevelId());
}

bool TestSkinManager::IsFree() {
    // The index needs TestSkins to be non-empty and no longer than eventLevels.
    return LevelsManager::CurrentLevel() <= LevelsManager::eventLevels[TestSkins.size() - 1];
}

HandView TestSkinManager::GetSkin() {
    auto it = testSkins().find(LevelsManager::GetLevelId());
    // Level id 7 finds LowGravity; 8 has no entry and gives Default.
    return it == testSkins().end() ? HandView::Default : it->second;
}

void TestSkinManager::WearTrialSkin() {
    trialSkin = GetSkin();
    level = LevelsManager::CurrentLevel();
    Hand::SetHand(trialSkin);
    // Keyed, so taking the hand again on a replay never subscribes twice.
    GameManager::OnPrepareLevel.AddUnique(&prepareKey, [](int prepared) { OnPrepareLevel(prepared); });
}

void TestSkinManager::OnPrepareLevel(int prepared) {
    // With a trial taken on level 7, preparing 7 keeps the hand and preparing 8 ends the trial.
    if (prepared == level) return;  // the same level again: the trial hand stays
    trialSkin = HandView::Default;
    level = -1;
    Hand::SetHand(ShopManager::GetCurrentSkinFromSave());
    GameManager::OnPrepareLevel.RemoveAll(&prepareKey);
}

void TestSkinManager::ResetForTests() {
    level = -1;
    trialSkin = HandView::Default;
    GameManager::OnPrepareLevel.RemoveAll(&prepareKey);
}
