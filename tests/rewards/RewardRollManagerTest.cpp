// The reward roll's rules: when it is offered, the eight cards of a roll and
// the one it stops on, the skin levels, the re-roll, and what taking pays.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "combat/PlayerDeath.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "rewards/RewardFixture.h"
#include "rewards/RewardRollManager.h"

using namespace engine;
using rewardstest::RewardFixture;

namespace {

using C = RewardRollManager::Conditions;

// Checks the reward roll against the level, the shop and the player. Eligibility is tested first
// as a pure decision on a Conditions value, then with the values read from the running game.
// GenerateRewards deals eight cards for the current level and remembers them, and TakeReward pays
// the selected card of that last roll, so tests set the level, roll, note the coins and take, in
// that order. Odds are judged over many rolls, and the last test shows that rolling leaves the
// game's own random stream untouched.
struct EligibleCase {
    const char* what;
    // Filled in the order dead, level, bonus level next, after a bonus level, reward skin's
    // opening level. An opening level of -1 matches none of the levels used.
    C c;
    bool expected;
};

class RollManager : public RewardFixture {};

TEST_F(RollManager, EligibilityTable) {
    // An offer needs a living player, an even level from 2 up, no bonus level next, and a level
    // where the reward skin does not open. Coming from a bonus level lifts only the skin rule:
    // level 6 with the skin opening at 6 is then offered, but odd level 7 is still refused.
    const EligibleCase cases[] = {
        {"level 0", {false, 0, false, false, -1}, false},
        {"level 1", {false, 1, false, false, -1}, false},
        {"level 2, the first", {false, 2, false, false, -1}, true},
        {"odd level 3", {false, 3, false, false, -1}, false},
        {"level 4", {false, 4, false, false, 5}, true},
        {"odd level 7 after a bonus level", {false, 7, false, true, -1}, false},
        {"dead on level 4", {true, 4, false, false, -1}, false},
        {"bonus level next", {false, 4, true, false, -1}, false},
        {"the reward skin opens here", {false, 6, false, false, 6}, false},
        {"the reward skin opens here, after a bonus level", {false, 6, false, true, 6}, true},
        {"the reward skin opens elsewhere", {false, 36, false, false, 65}, true},
        {"dead after a bonus level", {true, 8, false, true, -1}, false},
    };
    for (const EligibleCase& k : cases) EXPECT_EQ(RewardRollManager::Eligible(k.c), k.expected) << k.what;
}

TEST_F(RollManager, ConditionsAreReadFromTheGame) {
    // Level 36 is the reward skin's (Miki, 22..36) opening level while it is not owned.
    LevelsManager::SetCurrentLevel(36);
    // 36 is even and nothing else blocks it, so the refusal below comes from the skin rule alone.
    // Once the skin is owned, the opening level moves to 65 and the same level is offered.
    EXPECT_EQ(RewardRollManager::CurrentConditions().rewardSkinOpenLevel, 36);
    EXPECT_FALSE(RewardRollManager::CanShowPanel());
    ShopManager::GetSave(HandView::Miki).GetItem = true;  // the next reward skin opens at 65
    EXPECT_EQ(RewardRollManager::CurrentConditions().rewardSkinOpenLevel, 65);
    EXPECT_TRUE(RewardRollManager::CanShowPanel());
    // The level's player, dead.
    GameObject* rig = GameObject::Create("Player");
    // The offer already stood before this test made a player, so a missing player does not count
    // as dead. Adding a living one changes nothing; only the flag does.
    PlayerDeath* death = rig->AddComponent<PlayerDeath>();
    EXPECT_TRUE(RewardRollManager::CanShowPanel());
    death->isDead = true;
    EXPECT_TRUE(RewardRollManager::CurrentConditions().dead);
    EXPECT_FALSE(RewardRollManager::CanShowPanel());
}

TEST_F(RollManager, AvailableSkinsAreOpenUnownedAndOneAdvertisementShort) {
    LevelsManager::SetCurrentLevel(0);
    // The lists are compared as vectors, so their order is checked along with their content.
    EXPECT_EQ(RewardRollManager::GetAvailableSkins(), (std::vector<HandView>{HandView::Stickman, HandView::Woman}));
    LevelsManager::SetCurrentLevel(2);  // Boxer opens at 2
    EXPECT_EQ(RewardRollManager::GetAvailableSkins(),
              (std::vector<HandView>{HandView::Stickman, HandView::Woman, HandView::Boxer}));
    // GetSave hands out the shop's own entry, so these writes change what the next call sees. Only
    // Boxer then remains.
    ShopManager::GetSave(HandView::Stickman).GetItem = true;  // owned
    ShopManager::GetSave(HandView::Woman).AdWatched = 1;      // paid for, not yet taken: nothing one short
    EXPECT_EQ(RewardRollManager::GetAvailableSkins(), (std::vector<HandView>{HandView::Boxer}));
}

TEST_F(RollManager, EveryRollHasItsEightCardsAndExactlyOneSelected) {
    for (int level : {2, 4, 6, 16, 26, 40})
        for (bool reRoll : {false, true})
            for (int n = 0; n < 40; ++n) {
                LevelsManager::SetCurrentLevel(level);
                const auto e = RewardRollManager::GenerateRewards(reRoll);
                ASSERT_EQ(e.size(), 8u);
                EXPECT_EQ(SelectedCount(e), 1) << "level " << level << " re-roll " << reRoll;
                // Cards 0 to 4 are the fixed money amounts in list order, card 5 is one of the
                // extra amounts and card 7 is the mystery. Card 6 is not checked here because its
                // kind varies: a skin, or 400 coins when no skin is left.
                for (int i = 0; i < 5; ++i) {
                    EXPECT_EQ(e[i].RewardType, RewardRouletteType::Money);
                    EXPECT_EQ(e[i].Count, RewardRollManager::MoneyRewards[i]);
                }
                EXPECT_EQ(e[5].RewardType, RewardRouletteType::ExtraMoney);
                EXPECT_NE(std::find(RewardRollManager::ExtraMoneyRewards.begin(),
                                    RewardRollManager::ExtraMoneyRewards.end(), e[5].Count),
                          RewardRollManager::ExtraMoneyRewards.end());
                EXPECT_EQ(e[7].RewardType, RewardRouletteType::Mystery);
                // The mystery card is only for show in a roll; the roll never stops on it.
                EXPECT_FALSE(e[7].SelectReward);
                // Still eight after hundreds of rolls, so each roll replaces the remembered cards
                // and does not add to them.
                EXPECT_EQ(RewardRollManager::LevelRewards().size(), 8u);
            }
}

TEST_F(RollManager, OnASkinLevelTheFirstRollGivesOneOfTheSkinsOneAdvertisementShort) {
    ShopManager::GetSave(HandView::Stickman).GetItem = true;  // left: Woman and Boxer
    // Collects the skins over 90 rolls, so a skin that is never drawn, or an owned one that is,
    // shows up at the end.
    std::set<HandView> won;
    for (int level : {4, 16, 26})
        for (int n = 0; n < 30; ++n) {
            LevelsManager::SetCurrentLevel(level);
            const auto e = RewardRollManager::GenerateRewards(false);
            const RewardRouletteData& s = Selected(e);
            ASSERT_EQ(s.RewardType, RewardRouletteType::Skin) << "level " << level;
            EXPECT_TRUE(e[6].SelectReward);
            won.insert(s.HandView);
        }
    // Level 16 and 26 also hold later skins (NewsMan, IceCream, Money); each is drawn.
    EXPECT_TRUE(won.count(HandView::Woman) && won.count(HandView::Boxer));
    EXPECT_FALSE(won.count(HandView::Stickman));
    // Taking it makes it owned and worn.
    LevelsManager::SetCurrentLevel(4);
    const HandView skin = Selected(RewardRollManager::GenerateRewards(false)).HandView;
    // Noted after the roll and before the take, to show that a skin brings no coins with it.
    const int coins = Coins();
    RewardRollManager::TakeReward();
    EXPECT_TRUE(ShopManager::IsOwned(skin));
    EXPECT_EQ(ShopManager::GetCurrentSkinFromSave(), skin);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(RollManager, OnASkinLevelWithNoSkinLeftTheSkinCardPays400) {
    OwnEveryAdSkin();
    LevelsManager::SetCurrentLevel(4);
    const auto e = RewardRollManager::GenerateRewards(false);
    // The card keeps its place and stays selected; only its content turns from a skin into money,
    // so a skin level still stops on card 6.
    EXPECT_EQ(e[6].RewardType, RewardRouletteType::Money);
    EXPECT_EQ(e[6].Count, 400);
    EXPECT_TRUE(e[6].SelectReward);
    const int coins = Coins();
    RewardRollManager::TakeReward();
    EXPECT_EQ(Coins(), coins + 400);
}

TEST_F(RollManager, ARerollAndOtherLevelsNeverGiveASkinAndPayByTheOdds) {
    std::map<int, int> outcomes;  // 200, 250, or -1 for the extra money card
    for (int level : {4, 16, 26, 6, 8})
        for (int n = 0; n < 600; ++n) {
            LevelsManager::SetCurrentLevel(level);
            // A first roll on a skin level would give a skin or its 400 coins, so levels 4, 16 and
            // 26 use re-rolls only. Levels 6 and 8 alternate between first rolls and re-rolls.
            const bool reRoll = RewardRollManager::IsSkinLevel(level) || n % 2 == 0;
            const RewardRouletteData s = Selected(RewardRollManager::GenerateRewards(reRoll));
            ASSERT_NE(s.RewardType, RewardRouletteType::Skin) << "level " << level;
            // The extra card's amount varies, so all of its wins share the key -1.
            if (s.RewardType == RewardRouletteType::ExtraMoney) ++outcomes[-1];
            else ++outcomes[s.Count];
        }
    // Has to come before the lookups below, because operator[] on a map inserts a missing key and
    // would hide an outcome that never happened.
    EXPECT_EQ(outcomes.size(), 3u);  // 200, 250 and the extra money card, nothing else
    const int total = outcomes[200] + outcomes[250] + outcomes[-1];
    EXPECT_EQ(total, 3000);
    // 99/202 each, 2/101 extra: 1470, 1470 and 59 expected of 3000.
    EXPECT_NEAR(outcomes[200], 1470, 120);
    EXPECT_NEAR(outcomes[250], 1470, 120);
    EXPECT_NEAR(outcomes[-1], 59, 30);
}

TEST_F(RollManager, TheExtraMoneyCardPaysItsAmount) {
    LevelsManager::SetCurrentLevel(6);
    RewardRouletteData s;
    // The card comes up about once in 50 rolls, so 5000 tries are ample. The loop stops at the
    // first hit, which leaves that roll as the one TakeReward pays.
    for (int n = 0; n < 5000 && s.RewardType != RewardRouletteType::ExtraMoney; ++n)
        s = Selected(RewardRollManager::GenerateRewards(false));
    ASSERT_EQ(s.RewardType, RewardRouletteType::ExtraMoney);
    const int coins = Coins();
    RewardRollManager::TakeReward();
    EXPECT_EQ(Coins(), coins + s.Count);
    EXPECT_GE(s.Count, 500);
}

TEST_F(RollManager, NothingIsPaidBeforeARoll) {
    const int coins = Coins();
    // Without a roll the take is a quiet no-op, and SelectedReward gives null, which callers have
    // to check for.
    RewardRollManager::TakeReward();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(RewardRollManager::SelectedReward(), nullptr);
}

TEST_F(RollManager, RollsDrawFromTheirOwnStreamAndLeaveTheGamesAlone) {
    LevelsManager::SetCurrentLevel(6);
    Random::InitState(7);
    // Notes the first number after seed 7. Seeding again and rolling 20 times must leave that
    // number next in line; a single draw from the game's stream would shift it, and the wide range
    // makes a chance match very unlikely.
    const int reference = Random::Range(0, 1 << 30);
    Random::InitState(7);
    for (int n = 0; n < 20; ++n) RewardRollManager::GenerateRewards(n % 2 == 0);
    EXPECT_EQ(Random::Range(0, 1 << 30), reference);
    // And the same game seed deals the same rolls.
    auto deal = [] {
        // Seeding inside the lambda starts both deals from the same point; without it the second
        // would carry on where the first stopped.
        RewardRandom::InitState(42);
        std::vector<int> counts;
        for (int n = 0; n < 30; ++n) counts.push_back(Selected(RewardRollManager::GenerateRewards(false)).Count);
        return counts;
    };
    EXPECT_EQ(deal(), deal());
}

} // namespace
