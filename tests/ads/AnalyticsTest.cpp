// Analytics: the JSON-lines log (first run's start-up events in order,
// parameters in order, a failed write ignored), the facade's events and the
// level events it hears from the level flow.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/AdsFixture.h"
#include "ads/FirebaseAnalytics.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/kit/AnalyticsLog.h"

namespace {

using nlohmann::ordered_json;

// The tests check what reaches the disk: they fire events through the facade or the level flow and
// then read the log file back. Because the data folder is new for each test, the line counts and
// indexes below refer only to what that test logged.
class AnalyticsTest : public adstest::AdsFixture {
protected:
    // Parses the whole file again on each call, so a result is a snapshot and later events need a
    // new call. A missing file gives an empty list, since getline fails at once on an unopened
    // stream; a malformed line throws and fails the test.
    std::vector<ordered_json> Lines() const {
        std::vector<ordered_json> out;
        std::ifstream in(kit::AnalyticsLog::FilePath());
        for (std::string line; std::getline(in, line);) out.push_back(ordered_json::parse(line));
        return out;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (const auto& l : Lines()) n.push_back(l["name"]);
        return n;
    }
    // The order is meaningful only because ordered_json keeps keys as they stand in the file;
    // plain nlohmann::json would sort them and the order checks would prove nothing.
    static std::vector<std::string> Keys(const ordered_json& params) {
        std::vector<std::string> k;
        for (const auto& [key, v] : params.items()) k.push_back(key);
        return k;
    }
};

TEST_F(AnalyticsTest, FirstRunLogsTheStartUpEventsInOrder) {
    ASSERT_FALSE(std::filesystem::exists(kit::AnalyticsLog::FilePath()));
    engine::GameObject* boot = engine::GameObject::Create("Boot");
    boot->AddComponent<ApplovinManager>();
    boot->AddComponent<FirebaseAnalytics>();
    boot->AddComponent<Analytics>();
    Step(3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"sdk_start", "banner_show", "app_activate"}));
    const auto lines = Lines();
    EXPECT_EQ(lines[0]["parameters"]["ads"], "local");
    EXPECT_EQ(kit::SocialPlatform::Activations(), 1);
    // Starting below zero lets a first time of 0 pass, and GE rather than GT allows events logged
    // in the same frame to share a time.
    double last = -1;
    for (const auto& l : lines) {
        EXPECT_EQ(Keys(l), (std::vector<std::string>{"name", "parameters", "time"}));
        EXPECT_GE(l["time"].get<double>(), last);
        last = l["time"];
    }
    Step(10);
    EXPECT_EQ(Names().size(), 3u) << "start-up events happen once";
}

TEST_F(AnalyticsTest, AdOfferEventHasItsFourParametersInOrder) {
    // No facade component is added here: the event calls are static and write to the log without
    // one.
    FirebaseAnalytics::OnShowAd("level_end", "level_complete", "soft_currency_x3");
    const auto l = Lines().at(0);
    EXPECT_EQ(l["name"], "ad_shown");
    EXPECT_EQ(Keys(l["parameters"]), (std::vector<std::string>{"ad_type", "placement", "condition", "reward"}));
    EXPECT_EQ(l["parameters"]["ad_type"], "rewarded");
    EXPECT_EQ(l["parameters"]["placement"], "level_end");
    EXPECT_EQ(l["parameters"]["condition"], "level_complete");
    EXPECT_EQ(l["parameters"]["reward"], "soft_currency_x3");
}

TEST_F(AnalyticsTest, UnlockSkillAndRateEventsGoToTheKit) {
    struct Case {
        UnlockType type;
        int cost;
        const char* condition;
    } cases[] = {{UnlockType::buy, 150, "buy"}, {UnlockType::ad_watch, 0, "ad_watch"}};
    for (auto c : cases) FirebaseAnalytics::OnUnlock("upgrade_FlickPower", c.type, c.cost);
    FirebaseAnalytics::OnSkillUse("SuperFlick");
    FirebaseAnalytics::OnSendRate(4);
    const auto l = Lines();
    ASSERT_EQ(l.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(l[i]["name"], "unlock");
        // Comparing the whole object rather than single keys is what catches an extra parameter,
        // such as the cost of 150 in the first case.
        EXPECT_EQ(l[i]["parameters"], (ordered_json{{"content_id", "upgrade_FlickPower"}, {"condition", cases[i].condition}}))
            << "the cost is not sent";
    }
    EXPECT_EQ(l[2]["parameters"], (ordered_json{{"consumableId", "SuperFlick"}}));
    EXPECT_EQ(l[3]["name"], "rate_us");
    EXPECT_EQ(l[3]["parameters"]["rate"], 4);
}

TEST_F(AnalyticsTest, LevelEventsFollowTheLevelFlowWhileTheFacadeExists) {
    engine::GameObject* go = engine::GameObject::Create("Analytics");
    go->AddComponent<FirebaseAnalytics>();
    // The start event must carry this id from LevelsManager, not the 41 passed to the event below.
    const std::string expectedId = LevelsManager::GetLevelNameIndex();
    GameManager::OnStartLevel.Invoke(41);  // the index passed is not what is sent
    LevelResult won;
    won.LevelNameIndex = "3";
    won.IsComplete = true;
    // IsComplete is left at its default here, and the result must come out as "lose"; won sets it
    // and gives "win".
    LevelResult lost;
    lost.LevelNameIndex = "4_b";
    GameManager::OnLevelResultReady.Invoke(won);
    GameManager::OnLevelResultReady.Invoke(lost);
    auto l = Lines();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0]["name"], "level_start");
    EXPECT_EQ(l[0]["parameters"],
              (ordered_json{{"level_id", expectedId}, {"measureFPS", true}, {"skin", ""}, {"gameType", ""}}));
    EXPECT_EQ(l[1]["parameters"]["level_id"], "3");
    EXPECT_EQ(l[1]["parameters"]["result"], "win");
    EXPECT_EQ(l[2]["parameters"]["level_id"], "4_b");
    EXPECT_EQ(l[2]["parameters"]["result"], "lose");
    EXPECT_EQ(Keys(l[2]["parameters"]), (std::vector<std::string>{"level_id", "result", "reason", "enemy", "gameType"}));

    // The step lets the destruction take effect before the event is raised again. A subscription
    // that outlived the object would add a fourth line.
    engine::GameObject::Destroy(go);
    Step();
    GameManager::OnStartLevel.Invoke(1);
    EXPECT_EQ(Lines().size(), 3u) << "unsubscribed on destruction";
}

TEST_F(AnalyticsTest, AFailedWriteIsIgnored) {
    const auto blocker = dir.path() / "file";
    // The temporary stream closes at the end of this statement, so a regular file is in place
    // before it is used as a parent folder.
    std::ofstream(blocker) << "x";
    engine::App::SetDataDir(blocker / "data");  // cannot be created under a file
    EXPECT_NO_THROW(FirebaseAnalytics::OnShowAd("a", "b", "c"));
    EXPECT_NO_THROW(FirebaseAnalytics::OnSendRate(5));
    EXPECT_FALSE(std::filesystem::exists(blocker / "data" / "analytics.jsonl"));
    // Written() still lists both names in call order although nothing reached the disk, which
    // shows that the events got as far as the log and only the write was dropped.
    EXPECT_EQ(kit::AnalyticsLog::Written(), (std::vector<std::string>{"ad_shown", "rate_us"}));
}

TEST_F(AnalyticsTest, MediationDebuggerAndStorePageAreOnlyRecorded) {
    kit::VessikIntegration::OpenMediationDebugger();
    kit::VessikIntegration::OpenStorePage();
    EXPECT_EQ(kit::VessikIntegration::Operations(),
              (std::vector<std::string>{"OpenMediationDebugger", "OpenStorePage"}));
    EXPECT_FALSE(std::filesystem::exists(kit::AnalyticsLog::FilePath()));
}

} // namespace
