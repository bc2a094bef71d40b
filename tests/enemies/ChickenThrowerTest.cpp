// A thrower whose ammunition is live chickens: the hand shows a chicken, the
// release tosses a real one onto the ground in front of the thrower, and
// each one lands, hops up and becomes an enemy of the thrower's zone, which
// is not done until every one of them is dead.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "CombatFixture.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "combat/EnemyZone.h"
#include "diag/PlayStats.h"
#include "enemies/EnemyThrower.h"
#include "enemies/ThrowedChicken.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

using namespace engine;
using combat_test::CombatTest;
using combat_test::Foe;

class ChickenThrowerTest : public CombatTest {
protected:
    // One chicken thrower 9 m ahead of where the rig stops (at z = 4).
    void BuildThrower() {
        Build({{4, {Foe{Vec3(0, 0, 13), 1, false, "Thrower", {{"throwObject", "Chicken"}}}}}});
        ASSERT_TRUE(WaitForStop());
        thrower = FindObjectOfType<EnemyThrower>();
        ASSERT_NE(thrower, nullptr);
        zone = EnemyZone::GetZones()[0];
        PlayerDeath::SetHealth(99);
    }
    GameObject* Held() const {
        GameObject* o = thrower->lastThrowObject.Get();
        return o && o->transform().parent() == thrower->handTransform.Get() ? o : nullptr;
    }
    static std::vector<ThrowedChicken*> Chickens() { return FindObjectsOfType<ThrowedChicken>(); }
    EnemyThrower* thrower = nullptr;
    EnemyZone* zone = nullptr;
};

TEST_F(ChickenThrowerTest, ItsAmmoGoesOutAsLiveChickensAtTheReleaseEachLandingBeforeItAndJoiningTheZone) {
    BuildThrower();
    const int enemiesBefore = PlayStats::Current().enemies;
    ASSERT_EQ(zone->GetEnemies().size(), 1u);
    // In the hand it is only a chicken's look: no enemy yet.
    ASSERT_TRUE(StepUntil([&] { return Held() != nullptr; }, 5));
    EXPECT_EQ(Held()->GetComponent<EnemyBehaviour>(), nullptr);
    EXPECT_TRUE(Chickens().empty());
    EXPECT_EQ(zone->GetEnemies().size(), 1u);
    // The release event turns it into a live chicken, thrown from the hand.
    Vec3 hand(0);  // where the held one was on the last frame before the release
    ASSERT_TRUE(StepUntil(
        [&] {
            if (GameObject* h = Held()) hand = h->transform().position();
            return !Chickens().empty();
        },
        2));
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(thrower->ammoCount, 2);
    EXPECT_EQ(zone->GetEnemies().size(), 2u);
    EXPECT_EQ(PlayStats::Current().enemies, enemiesBefore + 1);
    EXPECT_EQ(PlayStats::Current().counts["chickensThrown"], 1);
    ThrowedChicken* first = Chickens()[0];
    EXPECT_EQ(first->state, ThrowedChicken::ChickenState::Fly);
    EXPECT_LT(glm::length(first->transform().position() - hand), 0.6f) << "leaves from the hand";
    EXPECT_EQ(first->Source.Get(), &thrower->transform());

    // All three go out, then the thrower walks in; each chicken lands before it and wakes.
    std::map<ThrowedChicken*, Vec3> readyAt, downAt;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (ThrowedChicken* c : Chickens()) {
                if (c->state == ThrowedChicken::ChickenState::TryStandUp && !downAt.count(c))
                    downAt[c] = c->transform().position();
                if (c->isReady && !readyAt.count(c)) readyAt[c] = c->transform().position();
            }
            return readyAt.size() == 3 && !thrower->isActivated;
        },
        20));
    EXPECT_EQ(PlayStats::Current().counts["chickensThrown"], 3);
    EXPECT_EQ(PlayStats::Current().counts["objectsThrown"], 0);
    EXPECT_EQ(PlayStats::Current().enemies, enemiesBefore + 3);
    EXPECT_EQ(zone->GetEnemies().size(), 4u);
    for (const auto& [c, at] : readyAt) {
        EXPECT_LT(at.z, 13.0f - 0.8f) << "in front of the thrower";
        EXPECT_GT(at.z, 13.0f - 5.0f) << "not at the player";
        EXPECT_LT(std::abs(at.x), 2.8f);
        EXPECT_GT(at.y, -0.1f) << "on the floor, not through it";
        ASSERT_TRUE(downAt.count(c));
        const Vec3 d = at - downAt[c];
        EXPECT_LT(std::hypot(d.x, d.z), 0.5f) << "gets up where it came down, not rolling on";
        EnemyBehaviour* e = c->gameObject().GetComponent<EnemyBehaviour>();
        EXPECT_TRUE(e->IsActive);
        EXPECT_FALSE(c->gameObject().GetComponent<EnemyHealth>()->IsDeath()) << "the throw's fall is not deadly";
    }
}

TEST_F(ChickenThrowerTest, TheZoneEndsOnlyOnceEveryThrownChickenIsDead) {
    BuildThrower();
    thrower->ammoCount = 2;
    ASSERT_TRUE(StepUntil([&] { return Chickens().size() == 2; }, 10));
    thrower->gameObject().GetComponent<EnemyHealth>()->Death("test");
    Step(2);
    EXPECT_FALSE(zone->isDone) << "two chickens still alive";
    auto chickens = Chickens();
    chickens[0]->gameObject().GetComponent<EnemyHealth>()->Death("test");
    Step(2);
    EXPECT_FALSE(zone->isDone) << "one chicken still alive";
    chickens[1]->gameObject().GetComponent<EnemyHealth>()->Death("test");
    Step(2);
    EXPECT_TRUE(zone->isDone);
}

TEST_F(ChickenThrowerTest, AHitLetsTheHeldChickenGoAsALiveOneAndEndsTheThrowing) {
    BuildThrower();
    ASSERT_TRUE(StepUntil([&] { return Held() != nullptr; }, 5));
    thrower->gameObject().GetComponent<EnemyPhysic>()->OnForceImpact.Invoke(ForceSource::Shelban, Vec3(0));
    EXPECT_EQ(Held(), nullptr);
    EXPECT_FALSE(thrower->isActivated);
    ASSERT_EQ(Chickens().size(), 1u) << "not a chicken's look left hanging in the air";
    EXPECT_EQ(zone->GetEnemies().size(), 2u);
    EXPECT_EQ(PlayStats::Current().counts["chickensThrown"], 1);
    ThrowedChicken* c = Chickens()[0];
    EXPECT_TRUE(StepUntil([&] { return c->isReady; }, 5));
    StepSeconds(4);
    EXPECT_EQ(Chickens().size(), 1u) << "the knocked thrower throws no more";
}

TEST_F(ChickenThrowerTest, AKillingHitWithAChickenInHandLeavesTheZoneOpenUntilThatChickenDies) {
    BuildThrower();
    ASSERT_TRUE(StepUntil([&] { return Held() != nullptr; }, 5));
    // The thrower is the zone's last enemy and the hit kills it: the chicken
    // it let go is in the zone before its death is counted.
    thrower->gameObject().GetComponent<EnemyPhysic>()->OnForceImpact.Invoke(ForceSource::Shelban, Vec3(0));
    ASSERT_TRUE(thrower->gameObject().GetComponent<EnemyHealth>()->IsDeath());
    ASSERT_EQ(Chickens().size(), 1u);
    EXPECT_EQ(zone->GetEnemies().size(), 2u);
    Step(2);
    EXPECT_FALSE(zone->isDone) << "the rig would leave the live chicken behind";
    ThrowedChicken* c = Chickens()[0];
    ASSERT_TRUE(StepUntil([&] { return c->isReady; }, 5));
    EXPECT_FALSE(zone->isDone);
    c->gameObject().GetComponent<EnemyHealth>()->Death("test");
    Step(2);
    EXPECT_TRUE(zone->isDone);
}

} // namespace
