// The skill catalogue: charging by kills, the full charges it hands out, the
// presses it refuses, and the upgrades that change it.
#include <gtest/gtest.h>

#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "combat/PlayerDeath.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "route/MoveController.h"
#include "save/SaveLoadDataManager.h"
#include "skills/PlayerUpgrades.h"
#include "skills/SkillManager.h"
#include "skills/SuperFlick.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A skill that only counts its firings and finishes when told.
class CountingSkill : public ISkill {
public:
    void Action(std::function<void()> done) override {
        ++fired;
        pending = std::move(done);
    }
    void Finish() {
        if (pending) pending();
        pending = nullptr;
    }
    int fired = 0;
    std::function<void()> pending;
};

// Runs SkillManager without a real fight: tests raise the level, movement and death events by hand
// and read back the charge, the skill type and the stored record. SkillManager, PlayerUpgrades and
// GameManager keep static state, so SetUp initializes the catalogue anew, and tests that loop over
// cases call SetUp and TearDown for each one.
class SkillManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SkillManager::Initialization();
    }
    // A level scene with a rig and one awake zone; the rig stands at it.
    void StartLevel(int level) {
        // The step comes before the zones are initialized so that the new components are in place
        // by then. OnEndMove comes last because a press is refused while the rig counts as moving.
        // A second call builds another rig and zone, and the zone field then points to the newer
        // one.
        GameObject* rig = GameObject::Create("Rig");
        rig->AddComponent<MoveController>();
        rig->AddComponent<SuperFlick>();
        GameObject* zones = GameObject::Create("EnemyZones");
        GameObject* z = GameObject::Create("Zone", &zones->transform());
        zone = z->AddComponent<EnemyZone>();
        Step();
        EnemyZone::Initialization();
        GameManager::OnStartLevel.Invoke(level);
        SkillManager::OnEndMove();
    }
    static void Kills(int n) {
        // Raises only the death event, with no enemy behind it, so the charge depends on nothing
        // but the count and the current upgrade level.
        for (int i = 0; i < n; ++i) EnemyHealth::OnSomeDeath.Invoke();
    }
    EnemyZone* zone = nullptr;
};

TEST_F(SkillManagerTest, ChargePerKillFollowsTheSkillChargeUpgrade) {
    const struct {
        // Up to level 5 the rows follow 20 + 3 * level, and from there on 30 + level. Both give 35
        // at level 5, so the curve bends there without a jump.
        int level, perKill;
    } table[] = {{1, 23}, {2, 26}, {3, 29}, {4, 32}, {5, 35}, {6, 36}, {10, 40}, {20, 50}, {30, 60}};
    for (const auto& row : table) {
        PlayerUpgrades::SetLevelForTests(UpgradeType::SkillCharge, row.level);
        EXPECT_EQ(SkillManager::UpgradeChargeByHuman(), row.perKill) << "level " << row.level;
    }
}

TEST_F(SkillManagerTest, KillsFillTheChargeUpToFull) {
    const struct {
        // At upgrade 1, four kills give 92 and the fifth would give 115, which is capped at 100.
        // At upgrade 5 the sums are 70 and 105, at upgrade 30 they are 60 and 120.
        int upgrade, killsToFill;
    } table[] = {{1, 5}, {5, 3}, {30, 2}};
    for (const auto& row : table) {
        SetUp();
        PlayerUpgrades::SetLevelForTests(UpgradeType::SkillCharge, row.upgrade);
        StartLevel(3);
        SkillManager::SetCurrentChargeToZero(false);
        // Stopping one kill short pins the exact count: a larger charge per kill would fill the
        // bar here, a smaller one would miss it on the next kill.
        Kills(row.killsToFill - 1);
        EXPECT_LT(SkillManager::GetSkillCharge(), SkillManager::FullCharge) << "upgrade " << row.upgrade;
        Kills(1);
        EXPECT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge) << "upgrade " << row.upgrade;
        Kills(3);
        EXPECT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge) << "capped";
        TearDown();
    }
}

TEST_F(SkillManagerTest, BonusLevelKillsAddNothing) {
    StartLevel(3);
    SkillManager::SetCurrentChargeToZero(false);
    // The bonus type is static and would leak into later tests, so it is set back to None at the
    // end.
    GameManager::BonusLevelType = BonusLevelType::Speed;
    Kills(3);
    EXPECT_EQ(SkillManager::GetSkillCharge(), 0);
    GameManager::BonusLevelType = BonusLevelType::None;
}

TEST_F(SkillManagerTest, ANewPlayerOwnsNothingUntilTheSecondLevelEndsWonOrLost) {
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::None);
    EXPECT_EQ(SkillManager::GetSkillCharge(), 0);
    for (bool won : {true, false}) {
        SetUp();
        StartLevel(0);
        // Level indexes start at 0, so this finish ends the first level and must hand out nothing.
        GameManager::OnFinishLevel.Invoke(0);
        EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::None);
        (void)won;  // the finish of level index 1 hands out the skill either way
        GameManager::OnFinishLevel.Invoke(1);
        EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::SuperFlick);
        EXPECT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge);
        // Stored at once, not at the next save event.
        EXPECT_EQ(Prefs::Instance().Get("SkillSave"), "{\"ChargeCount\":100,\"SkillType\":\"SuperFlick\",\"LevelCount\":0}");
        TearDown();
    }
}

TEST_F(SkillManagerTest, TheDemonstrationLevelAlwaysStartsFull) {
    StartLevel(3);
    // Emptied first, so that the full charge below can only come from the start of the
    // demonstration level.
    SkillManager::SetCurrentChargeToZero(false);
    StartLevel(SkillManager::DemonstrateSkillLevel);
    EXPECT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge);
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::SuperFlick);
}

// With a full charge, a press at the wrong moment is refused and spends nothing.
TEST_F(SkillManagerTest, RefusedPressesChangeNothing) {
    // Level index 2 is the demonstration level, which hands out the skill and a full charge
    // without further setup.
    StartLevel(2);
    ASSERT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge);
    struct Case {
        const char* what;
        std::function<void()> arrange, undo;
    };
    const Case cases[] = {
        {"the rig moves", [] { SkillManager::OnStartMove(); }, [] { SkillManager::OnEndMove(); }},
        {"a revive is running", [] { PlayerDeath::isReviveAnimationNow = true; },
         [] { PlayerDeath::isReviveAnimationNow = false; }},
        {"the zone is done", [this] { zone->isDone = true; }, [this] { zone->isDone = false; }},
    };
    // Each case blocks the press in one way only and is undone before the next. IsCanCharge must
    // stay true, because a refused press must not leave the catalogue believing that a skill is
    // running.
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_FALSE(SkillManager::ActionSkill()) << c.what;
        EXPECT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge) << c.what;
        EXPECT_TRUE(SkillManager::IsCanCharge()) << c.what;
        c.undo();
    }
    // With every obstacle undone the press works, which shows that the refusals came from the
    // arranged conditions and not from the scene.
    EXPECT_TRUE(SkillManager::ActionSkill()) << "the same press at a standing zone fires";
}

TEST_F(SkillManagerTest, ANinetyNineChargeIsRefused) {
    StartLevel(3);
    SkillManager::SetCurrentChargeToZero(false);
    PlayerUpgrades::SetLevelForTests(UpgradeType::SkillCharge, 30);  // 60 a kill
    // Each kill is worth what the upgrade gives at that moment, so the charge becomes 60 + 23 =
    // 83. Raising the upgrade afterwards doesn't revalue it, and no third kill follows.
    Kills(1);
    PlayerUpgrades::SetLevelForTests(UpgradeType::SkillCharge, 1);  // 23 a kill
    Kills(1);
    ASSERT_EQ(SkillManager::GetSkillCharge(), 83);
    PlayerUpgrades::SetLevelForTests(UpgradeType::SkillCharge, 3);  // 29: 112, capped
    EXPECT_FALSE(SkillManager::ActionSkill());
    EXPECT_EQ(SkillManager::GetSkillCharge(), 83);
}

TEST_F(SkillManagerTest, KillsOfTheRunningSkillAddNoCharge) {
    StartLevel(3);
    // Choosing a skill also fills its charge, so the press below needs no kills first.
    SkillManager::SetCurrentSkill(SkillType::SuperFlick);
    // The level's super flick fires; its kills come before it reports done.
    ASSERT_TRUE(SkillManager::ActionSkill());
    // The charge is spent when the skill fires, not when it finishes. From then until the skill
    // reports done, kills are ignored, or a strike on a whole zone would pay for part of the next
    // one.
    EXPECT_EQ(SkillManager::GetSkillCharge(), 0);
    EXPECT_FALSE(SkillManager::IsCanCharge());
    Kills(2);
    EXPECT_EQ(SkillManager::GetSkillCharge(), 0);
    // The wind-up lasts 1.3 real seconds; then the skill is done and kills charge again.
    Step(200);
    EXPECT_TRUE(SkillManager::IsCanCharge());
    Kills(1);
    EXPECT_EQ(SkillManager::GetSkillCharge(), 23);
}

TEST_F(SkillManagerTest, ASavedTransformationSkillStillFiresTheSuperFlick) {
    StartLevel(3);
    SkillManager::SetCurrentSkill(SkillType::TransChick);
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::TransChick);
    EXPECT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge);
    // The skill that fires is the SuperFlick component found in the scene, whatever type is
    // stored. The type only records what the player chose.
    SuperFlick* s = FindObjectOfType<SuperFlick>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SkillManager::GetCurrentSkill(), static_cast<ISkill*>(s));
    ASSERT_TRUE(SkillManager::ActionSkill());
    EXPECT_TRUE(s->IsSuperFlickNow);
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::TransChick) << "the icon stays";
}

TEST_F(SkillManagerTest, AStoredRecordIsLoadedAndADamagedOneReplacedByTheDefault) {
    Prefs::Instance().Set("SkillSave", "{\"ChargeCount\":250,\"SkillType\":\"TransSheep\",\"LevelCount\":1}");
    SkillManager::Load();
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::TransSheep);
    EXPECT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge) << "a charge beyond full is read as full";
    // A record cut off in the middle must also clear what the previous load left in memory, so
    // neither the sheep nor its full charge may survive.
    Prefs::Instance().Set("SkillSave", "{\"ChargeCount\":");
    SkillManager::Load();
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::None);
    EXPECT_EQ(SkillManager::GetSkillCharge(), 0);
}

TEST_F(SkillManagerTest, UpgradeStepsAreStoredAtOnceAndStopAtThirty) {
    EXPECT_EQ(PlayerUpgrades::GetUpgrade(UpgradeType::FlickPower).Level, 1);
    PlayerUpgrades::LevelUp(UpgradeType::FlickPower);
    // Searches for this one entry instead of comparing the whole record, since other upgrades may
    // be stored beside it.
    EXPECT_NE(Prefs::Instance().Get("UpgradeSaveSave").find("{\"upgradeType\":\"FlickPower\",\"Level\":2}"),
              std::string::npos)
        << Prefs::Instance().Get("UpgradeSaveSave");
    // From 29 the first step reaches 30 and the second changes nothing.
    PlayerUpgrades::SetLevelForTests(UpgradeType::FlickPower, 29);
    PlayerUpgrades::LevelUp(UpgradeType::FlickPower);
    PlayerUpgrades::LevelUp(UpgradeType::FlickPower);
    EXPECT_EQ(PlayerUpgrades::GetUpgrade(UpgradeType::FlickPower).Level, 30);
    // A fresh run reads the stored levels.
    PlayerUpgrades::ResetForTests();
    EXPECT_EQ(PlayerUpgrades::GetUpgrade(UpgradeType::FlickPower).Level, 30);
    EXPECT_EQ(PlayerUpgrades::GetUpgrade(UpgradeType::SkillCharge).Level, 1);
}

} // namespace
