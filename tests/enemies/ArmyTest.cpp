// The army boss: waves of the right size, the last taking everyone left; the
// boss walking in or fleeing once they are spent; its death calling off the
// rest and letting the held-back soldiers go.
#include <gtest/gtest.h>

#include <algorithm>

#include "CombatFixture.h"
#include "combat/MoveToTarget.h"
#include "diag/PlayStats.h"
#include "enemies/ArmyController.h"
#include "platform/core/GameObject.h"

namespace {

using namespace engine;
using combat_test::CombatTest;
using combat_test::Foe;
using nlohmann::json;

TEST(ArmyWaves, SoldiersPerWaveRoundHalfToEvenAndNeverBelowOne) {
    struct Case {
        int soldiers, waves, expected;
    };
    const Case cases[] = {
        {5, 2, 2},   // 2.5 -> 2
        {3, 2, 2},   // 1.5 -> 2
        {1, 2, 1},   // 0.5 -> 0, but one at least goes
        {7, 3, 2},   // 2.33 -> 2
        {8, 3, 3},   // 2.67 -> 3
        {12, 3, 4},
        {4, 1, 4},
        {4, 0, 4},   // no waves at all counts as one
        {4, -2, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArmyController::CountPerSend(c.soldiers, c.waves), c.expected) << c.soldiers << " / " << c.waves;
}

class ArmyTest : public CombatTest {
protected:
    // The boss at the back, `soldiers` in a row in front of it, all 10-13 m ahead of the stop at 4.
    void BuildArmy(int soldiers, json bossFields) {
        std::vector<Foe> foes;
        for (int i = 0; i < soldiers; ++i)
            foes.push_back(Foe{Vec3(-3.0f + 6.0f * float(i) / float(std::max(1, soldiers - 1)), 0, 11.5f), 1});
        foes.push_back(Foe{Vec3(0, 0, 13.5f), 3, false, "ArmyBoss", bossFields});
        Build({{4, foes}});
        PlayerDeath::SetHealth(999);
        army = FindObjectOfType<ArmyController>();
        ASSERT_NE(army, nullptr);
        ASSERT_TRUE(WaitForStop());
        ASSERT_TRUE(StepUntil([&] { return army->isActivated || army->sendedCount > 0; }, 2));
    }
    std::vector<EnemyBehaviour*> Soldiers() {
        std::vector<EnemyBehaviour*> out;
        for (EnemyBehaviour* e : EnemyZone::GetZones()[0]->GetEnemies())
            if (!e->gameObject().GetComponent<ArmyController>()) out.push_back(e);
        return out;
    }
    int Free() {
        int n = 0;
        for (EnemyBehaviour* e : Soldiers())
            if (e->MoveToTarget->IsCanMove) ++n;
        return n;
    }
    ArmyController* army = nullptr;
};

TEST_F(ArmyTest, SevenSoldiersInThreeWavesGoTwoTwoThenTheRemainingThree) {
    BuildArmy(7, {{"sendArmyCount", 3}, {"sendArmyDelay", 2.0}});
    EXPECT_EQ(army->countPerSend, 2);
    EXPECT_EQ(army->sendedCount, 1);
    EXPECT_EQ(Free(), 2);
    // The rest stand still, facing the rig.
    const Vec3 held = Soldiers().back()->transform().position();
    StepSeconds(1.5);
    EXPECT_EQ(Free(), 2);
    EXPECT_LT(glm::length(Soldiers().back()->transform().position() - held), 0.05f);
    StepSeconds(0.6);
    EXPECT_EQ(Free(), 4);
    EXPECT_EQ(army->sendedCount, 2);
    StepSeconds(2.0);
    EXPECT_EQ(Free(), 7);
    EXPECT_EQ(army->sendedCount, 3);
    EXPECT_EQ(PlayStats::Current().counts["wavesSent"], 3);
    // Nobody left to send: the boss comes itself.
    StepSeconds(2.1);
    EXPECT_FALSE(army->isActivated);
    EXPECT_TRUE(army->gameObject().GetComponent<MoveToTarget>()->IsCanMove);
}

TEST_F(ArmyTest, FiveSoldiersInTwoWavesGoTwoThenThree) {
    BuildArmy(5, {{"sendArmyCount", 2}, {"sendArmyDelay", 1.0}});
    EXPECT_EQ(army->countPerSend, 2);
    EXPECT_EQ(Free(), 2);
    StepSeconds(1.1);
    EXPECT_EQ(Free(), 5);
    EXPECT_EQ(army->sendedCount, 2);
}

TEST_F(ArmyTest, OneSoldierAndTwoWavesStillSendsIt) {
    BuildArmy(1, {{"sendArmyCount", 2}, {"sendArmyDelay", 1.0}});
    EXPECT_EQ(army->countPerSend, 1);
    EXPECT_EQ(Free(), 1);
}

TEST_F(ArmyTest, TheBossDeathCallsOffTheWavesAndLetsTheWaitingSoldiersGo) {
    BuildArmy(7, {{"sendArmyCount", 3}, {"sendArmyDelay", 2.0}});
    ASSERT_EQ(Free(), 2);
    std::vector<float> before;
    for (EnemyBehaviour* e : Soldiers()) before.push_back(e->transform().position().z);
    army->gameObject().GetComponent<EnemyHealth>()->Death();
    // Everyone may walk now, so the zone can be finished.
    EXPECT_EQ(Free(), 7);
    const int sent = army->sendedCount;
    StepSeconds(4.5);
    EXPECT_EQ(army->sendedCount, sent);  // no wave after its death
    EXPECT_EQ(PlayStats::Current().counts["wavesSent"], 1);
    // And they do come: every soldier is nearer the rig than where it was held.
    const auto now = Soldiers();
    ASSERT_EQ(now.size(), before.size());
    for (size_t i = 0; i < now.size(); ++i) EXPECT_LT(now[i]->transform().position().z, before[i] - 1.0f) << i;
}

TEST_F(ArmyTest, WaitingForDeathsSendsTheNextWaveHalfASecondAfterTheLastFalls) {
    BuildArmy(4, {{"sendArmyCount", 2}, {"waitForDeath", true}});
    ASSERT_EQ(Free(), 2);
    StepSeconds(5);
    EXPECT_EQ(Free(), 2);  // no timer: it waits
    for (EnemyBehaviour* e : Soldiers())
        if (e->MoveToTarget->IsCanMove) e->EnemyHealth->Death();
    StepSeconds(0.4);
    EXPECT_EQ(army->sendedCount, 1);
    StepSeconds(0.2);
    EXPECT_EQ(army->sendedCount, 2);
    EXPECT_EQ(Free(), 4);
}

TEST_F(ArmyTest, ABossWithAnEscapePointLeavesTheZoneAndFleesOnceItIsDone) {
    BuildArmy(2, {{"sendArmyCount", 1}, {"sendArmyDelay", 1.0}, {"escapePoint", {6, 0, 20}}});
    Ref<ArmyController> boss(army);
    // It is no part of the zone: killing the two soldiers finishes it.
    for (EnemyBehaviour* e : Soldiers()) e->EnemyHealth->Death();
    EXPECT_TRUE(EnemyZone::GetZones()[0]->isDone);
    Step(2);
    EXPECT_TRUE(army->Fleeing());
    EXPECT_EQ(PlayStats::Current().counts["bossesFled"], 1);
    // It walks off and is gone on arrival.
    ASSERT_TRUE(StepUntil([&] { return !boss; }, 20));
}

} // namespace
