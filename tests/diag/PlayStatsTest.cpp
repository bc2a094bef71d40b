// The per-level play record: one record per level scene, current from the
// moment its scene starts loading, filled by the game's own events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "combat/EnemyHealth.h"
#include "diag/PlayStats.h"
#include "diag/RunReport.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "flow/LevelResult.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class PlayStatsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RunReport::Begin();
    }
    EnemyHealth* SpawnEnemy() {
        GameObject* go = GameObject::Create("Enemy");
        return go->AddComponent<EnemyHealth>();
    }
};

TEST_F(PlayStatsTest, EachLevelSceneGetsItsOwnRecord) {
    GameManager::OnBeforeSceneLoad.Invoke(0);
    PlayStats::Kill("flick");
    GameManager::OnBeforeSceneLoad.Invoke(1);
    PlayStats::Kill("fall");
    PlayStats::Kill("fall");
    ASSERT_EQ(PlayStats::History().size(), 2u);
    EXPECT_EQ(PlayStats::History()[0].kills.at("flick"), 1);
    EXPECT_EQ(PlayStats::History()[0].kills.count("fall"), 0u);
    EXPECT_EQ(PlayStats::History()[1].kills.at("fall"), 2);
    EXPECT_EQ(PlayStats::CurrentIndex(), 1u);
}

TEST_F(PlayStatsTest, MoneyInAndOutIsCountedForTheCurrentLevel) {
    GameManager::OnBeforeSceneLoad.Invoke(0);
    StockManager::Add(StockType::Money, 120);
    StockManager::Take(StockType::Money, 50);
    StockManager::Add(StockType::None, 7);
    EXPECT_EQ(PlayStats::Current().coinsEarned, 120);
    EXPECT_EQ(PlayStats::Current().coinsSpent, 50);
}

// Each death is counted once, by the cause that ended it.
TEST_F(PlayStatsTest, DeathsAreCountedOnceByCause) {
    GameManager::OnBeforeSceneLoad.Invoke(0);
    struct Case {
        ForceSource strike;
        bool struck;
        const char* named;  // a death by name instead of by the strike
        const char* expected;
    };
    const Case cases[] = {
        {ForceSource::Shelban, true, nullptr, "flick"},
        {ForceSource::PhysicObject, true, nullptr, "knockOver"},
        {ForceSource::ThrowObject, true, nullptr, "thrown"},
        {ForceSource::ExtraKill, true, nullptr, "superFlick"},
        {ForceSource::Shelban, false, nullptr, "other"},
        {ForceSource::Shelban, false, "fall", "fall"},
    };
    for (const Case& c : cases) {
        EnemyHealth* h = SpawnEnemy();
        Step();
        if (c.struck) h->OnHit(c.strike, Vec3(0));  // one hit point: the strike kills
        if (c.named) h->Death(c.named);
        if (!c.struck && !c.named) h->Death();
        h->Death("idle");  // already dead: not counted again
    }
    const LevelStats& s = PlayStats::Current();
    EXPECT_EQ(s.enemies, 6);
    EXPECT_EQ(PlayStats::TotalKills(s), 6);
    EXPECT_EQ(s.kills.at("flick"), 1);
    EXPECT_EQ(s.kills.at("knockOver"), 1);
    EXPECT_EQ(s.kills.at("thrown"), 1);
    EXPECT_EQ(s.kills.at("superFlick"), 1);
    EXPECT_EQ(s.kills.at("other"), 1);
    EXPECT_EQ(s.kills.at("fall"), 1);
    EXPECT_EQ(s.kills.count("idle"), 0u);
}

// The report reads a level's record when it is written, so money the end
// screen pays after the result is ready still belongs to that level.
TEST_F(PlayStatsTest, ReportShowsEachLevelsRecordIncludingLatePayments) {
    GameManager::OnBeforeSceneLoad.Invoke(0);
    PlayStats::Count("tripleRewards");
    LevelResult r;
    r.Level = 0;
    GameManager::OnLevelResultReady.Invoke(r);
    StockManager::Add(StockType::Money, 75);  // paid on the end screen
    GameManager::OnBeforeSceneLoad.Invoke(1);
    StockManager::Add(StockType::Money, 5);

    const auto doc = nlohmann::json::parse(RunReport::ToJson());
    ASSERT_EQ(doc["levels"].size(), 1u);
    const auto& stats = doc["levels"][0]["stats"];
    EXPECT_EQ(stats["coinsEarned"], 75);
    EXPECT_EQ(stats["tripleRewards"], 1);
    for (const char* field : {"enemies", "kills", "flicks", "misses", "knockOvers", "hitsTaken", "coinsEarned",
                              "coinsSpent", "maxCombo", "revives"})
        EXPECT_TRUE(stats.contains(field)) << field;
}

} // namespace
