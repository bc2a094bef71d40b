// Throwers and their thrown objects in the headless game: the timing of the
// wind-up and the release, the ammunition, the arcs, and every way an object
// is disarmed (contact, the flick, the super flick, a hit on its thrower).
#include <gtest/gtest.h>

#include <cmath>

#include "CombatFixture.h"
#include "combat/CustomGravity.h"
#include "combat/MoveToTarget.h"
#include "diag/PlayStats.h"
#include "enemies/EnemyThrower.h"
#include "enemies/ThrowedObject.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "combat/PlayerKiller.h"
#include "support/EngineFixture.h"
#include "platform/physics/Rigidbody.h"
#include "skills/SuperFlick.h"

namespace {

using namespace engine;
using combat_test::CombatTest;
using combat_test::Foe;

TEST(Ballistic, MatchesHandComputedLaunchOnLevelAndRaisedTargets) {
    ASSERT_NEAR(glm::length(Physics::gravity()), 9.81f, 1e-3f);
    struct Case {
        Vec3 from, to;
        float angle, scale;
        Vec3 expected;
    };
    // Level, 45°: v² = 10 · 9.81 / sin 90° = 98.1, along (10, 10, 0).
    // Raised 5, 45°: D = √125, v² = (√125 + 5) · 9.81 = 158.73, along (10, √125, 0).
    // Half gravity halves v² on the level case.
    const float d2 = std::sqrt(125.0f);
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 45, 1, std::sqrt(98.1f) * glm::normalize(Vec3(10, 10, 0))},
        {{0, 0, 0}, {10, 5, 0}, 45, 1, std::sqrt((d2 + 5) * 9.81f) * glm::normalize(Vec3(10, d2, 0))},
        {{1, 2, 3}, {1, 2, 13}, 45, 0.5f, std::sqrt(49.05f) * glm::normalize(Vec3(0, 10, 10))},
        // The flat 15° throw back, onto a target 1 lower: D = √101, v² = (D − 1 / tan 15°) · 9.81 / sin 30°
        // = 123.956, along (10, D tan 15° = 2.69286, 0).
        {{0, 0, 0}, {10, -1, 0}, 15, 1, std::sqrt(123.9557f) * glm::normalize(Vec3(10, 2.69286f, 0))},
    };
    for (const Case& c : cases) {
        const Vec3 v = ThrowedObject::CalcBallisticVelocityVector(c.from, c.to, c.angle, c.scale);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
    }
}

TEST(Ballistic, TargetOutOfReachGivesAStraightThrowAtItNotNaN) {
    // Far below at 30°, and below the 15° line back: (D + h / tan a) < 0, no real speed.
    struct Case {
        Vec3 from, to;
        float angle;
    };
    const Case cases[] = {{Vec3(0), Vec3(0, -10, 1), 30}, {Vec3(0, 3.1f, 7.9f), Vec3(0, 1, 13), 15}};
    for (const Case& c : cases) {
        const Vec3 v = ThrowedObject::CalcBallisticVelocityVector(c.from, c.to, c.angle, 1);
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_NEAR(glm::length(v), ThrowedObject::directThrowSpeed, 1e-3f);
        const Vec3 dir = glm::normalize(c.to - c.from);
        EXPECT_NEAR(glm::dot(glm::normalize(v), dir), 1.0f, 1e-4f);  // straight at it
    }
    EXPECT_EQ(ThrowedObject::CalcBallisticVelocityVector(Vec3(2), Vec3(2), 30, 1), Vec3(0));
}

// An object in a scene without a super flick (a menu, a test) has nothing to
// listen to; stopping and disarming it still work.
class LoneObjectTest : public testing_support::EngineFixture {};

TEST_F(LoneObjectTest, WithoutASuperFlickItStillThrowsStopsAndDisarms) {
    ASSERT_EQ(FindObjectOfType<SuperFlick>(), nullptr);
    GameObject* go = GameObject::Create("Bottle");
    auto* rb = go->AddComponent<Rigidbody>();
    go->AddComponent<SphereCollider>()->setRadius(0.1f);
    auto* killer = go->AddComponent<PlayerKiller>();
    auto* thrown = go->AddComponent<ThrowedObject>();
    Step();
    EXPECT_TRUE(rb->isKinematic());  // held until thrown
    GameObject* source = GameObject::Create("Thrower");
    GameObject* target = GameObject::Create("Rig");
    target->transform().setPosition(Vec3(0, 0, -8));
    thrown->ThrowToTarget(target->transform(), source->transform());
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(killer->CanKill);
    EXPECT_LT(rb->velocity().z, 0);
    thrown->OnSuperFlick();
    EXPECT_EQ(rb->velocity(), Vec3(0));
    EXPECT_FALSE(killer->CanKill);
    thrown->Destroy();
    EXPECT_FALSE(thrown->IsCanHit);
    Step(5);
}

class ThrowerTest : public CombatTest {
protected:
    // One thrower 9 m ahead of where the rig stops.
    // The kind is fixed: a random one would depend on the draws of the tests before.
    void BuildThrower(const char* kind = "Bottle") {
        Build({{4, {Foe{Vec3(0, 0, 13), 1, false, "Thrower", {{"throwObject", kind}}}}}});
        ASSERT_TRUE(WaitForStop());
        thrower = FindObjectOfType<EnemyThrower>();
        ASSERT_NE(thrower, nullptr);
        thrower->OnPrepareThrow.Add(this, [this] { prepares.push_back(Time::time()); });
        thrower->OnThrow.Add(this, [this](ThrowedObject* t) {
            throws.push_back(Time::time());
            last = t;
        });
    }
    GameObject* Held() const {
        GameObject* o = thrower->lastThrowObject.Get();
        return o && o->transform().parent() == thrower->handTransform.Get() ? o : nullptr;
    }
    EnemyThrower* thrower = nullptr;
    std::vector<double> prepares, throws;
    Ref<ThrowedObject> last;
};

TEST_F(ThrowerTest, FirstWindUpAtTheEndOfTheDelayObjectInHandAfterPickUpTimeThenReleaseAtTheEvent) {
    BuildThrower();
    PlayerDeath::SetHealth(99);
    thrower->ActivateDelay = 1.0f;
    const double activated = Time::time();
    ASSERT_TRUE(thrower->isActivated);
    ASSERT_TRUE(StepUntil([&] { return !prepares.empty(); }, 5));
    EXPECT_NEAR(prepares[0] - activated, 1.0, 0.05);
    // Nothing in the hand until 1.17 s into the wind-up.
    StepSeconds(1.1);
    EXPECT_EQ(Held(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return Held() != nullptr; }, 1));
    EXPECT_NEAR(Time::time() - prepares[0], EnemyThrower::pickUpTime, 0.05);
    EXPECT_TRUE(throws.empty());  // released by the animation, not at once
    ASSERT_TRUE(StepUntil([&] { return !throws.empty(); }, 2));
    EXPECT_GT(throws[0] - prepares[0], EnemyThrower::pickUpTime);
    ThrowedObject* t = last.Get();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->rb->isKinematic());
    EXPECT_TRUE(t->Killer()->CanKill);
    EXPECT_LT(t->rb->velocity().z, -1.0f);  // towards the rig
    EXPECT_EQ(thrower->ammoCount, 2);
}

TEST_F(ThrowerTest, ThrowsItsThreeObjectsThreeSecondsApartThenWalksIn) {
    BuildThrower();
    PlayerDeath::SetHealth(99);
    ASSERT_TRUE(StepUntil([&] { return !thrower->isActivated; }, 15));
    ASSERT_EQ(throws.size(), 3u);
    EXPECT_NEAR(prepares[1] - prepares[0], 3.0, 0.05);
    EXPECT_NEAR(prepares[2] - prepares[1], 3.0, 0.05);
    EXPECT_EQ(prepares.size(), 4u);  // the fourth wind-up finds no ammunition
    MoveToTarget* m = thrower->gameObject().GetComponent<MoveToTarget>();
    EXPECT_TRUE(m->IsCanMove);
    EXPECT_EQ(PlayStats::Current().counts["objectsThrown"], 3);
}

// Knocked over before its zone woke, it stood up and found the player to walk
// to; that is no target of its own: woken, it still throws its three and then
// walks in. (It used to throw for ever, which from a place no flicked-back
// object reached kept the zone open for good.)
TEST_F(ThrowerTest, AThrowerThatFoundThePlayerWhenItStoodUpStillStopsWhenItsAmmunitionIsSpent) {
    BuildThrower();
    PlayerDeath::SetHealth(99);
    MoveToTarget* m = thrower->gameObject().GetComponent<MoveToTarget>();
    ASSERT_NE(m, nullptr);
    // Knocked over, it stops throwing and may walk; standing up, it walks.
    m->IsCanMove = true;
    m->Move();
    ASSERT_TRUE(m->IsHasTarget());
    EXPECT_FALSE(m->HasOwnTarget());
    thrower->Activate();  // its zone wakes it
    EXPECT_FALSE(m->IsCanMove);
    ASSERT_TRUE(StepUntil([&] { return !thrower->isActivated; }, 15));
    EXPECT_EQ(throws.size(), 3u);
    EXPECT_TRUE(m->IsCanMove);
}

TEST_F(ThrowerTest, AThrowerGivenATargetOfItsOwnKeepsThrowingOnceItsAmmunitionIsSpent) {
    BuildThrower();
    PlayerDeath::SetHealth(99);
    MoveToTarget* m = thrower->gameObject().GetComponent<MoveToTarget>();
    ASSERT_NE(m, nullptr);
    GameObject* post = GameObject::Create("Post");
    m->Target = &post->transform();
    EXPECT_TRUE(m->HasOwnTarget());
    EXPECT_FALSE(StepUntil([&] { return !thrower->isActivated; }, 15));
    EXPECT_GT(throws.size(), 3u);
}

TEST_F(ThrowerTest, ThrowSpeedTwoHalvesThePickUpTime) {
    BuildThrower();
    thrower->throwSpeed = 2;
    ASSERT_TRUE(StepUntil([&] { return !prepares.empty(); }, 5));
    ASSERT_TRUE(StepUntil([&] { return Held() != nullptr; }, 2));
    EXPECT_NEAR(Time::time() - prepares[0], 0.585, 0.05);
}

TEST_F(ThrowerTest, AHitMakesItDropTheHeldObjectOntoTheFloorAndStopThrowing) {
    BuildThrower();
    ASSERT_TRUE(StepUntil([&] { return Held() != nullptr; }, 5));
    GameObject* obj = thrower->lastThrowObject.Get();
    thrower->gameObject().GetComponent<EnemyPhysic>()->OnForceImpact.Invoke(ForceSource::Shelban, Vec3(0));
    EXPECT_EQ(Held(), nullptr);
    EXPECT_FALSE(thrower->isActivated);
    StepSeconds(3);
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->GetComponent<ThrowedObject>()->collider->enabled());
    EXPECT_LT(obj->transform().position().y, 0.4f);  // lying on the floor
    EXPECT_GT(obj->transform().position().y, -0.2f);  // not through it
    EXPECT_TRUE(throws.empty());
}

TEST_F(ThrowerTest, AnObjectThatTouchedAnythingNeverKillsAgain) {
    BuildThrower();
    PlayerDeath::SetHealth(99);
    ASSERT_TRUE(StepUntil([&] { return !throws.empty(); }, 5));
    ThrowedObject* t = last.Get();
    ASSERT_TRUE(StepUntil([&] { return t->startDestroy; }, 5));
    EXPECT_FALSE(t->Killer()->CanKill);
    // Even passing through the flick zone and out again does not re-arm it.
    flick->OnTriggerEnter(*t->collider.Get());
    flick->OnTriggerExit(*t->collider.Get());
    EXPECT_FALSE(t->Killer()->CanKill);
}

TEST_F(ThrowerTest, AnArmedObjectLeavingTheFlickZoneUnflickedIsArmedAgain) {
    BuildThrower();
    PlayerDeath::SetHealth(99);
    ASSERT_TRUE(StepUntil([&] { return !throws.empty(); }, 5));
    ThrowedObject* t = last.Get();
    ASSERT_TRUE(t->Killer()->CanKill);
    flick->OnTriggerEnter(*t->collider.Get());
    EXPECT_FALSE(t->Killer()->CanKill);
    flick->OnTriggerExit(*t->collider.Get());
    EXPECT_TRUE(t->Killer()->CanKill);
}

class ThrowBackTest : public ThrowerTest, public testing::WithParamInterface<const char*> {};

// Every kind of object, flicked back, knocks its thrower over.
TEST_P(ThrowBackTest, FlickedBackAtFifteenDegreesWithFullGravityAndKnocksItsThrowerOver) {
    BuildThrower(GetParam());
    PlayerDeath::SetHealth(99);
    ASSERT_TRUE(StepUntil([&] { return !throws.empty(); }, 5));
    ThrowedObject* t = last.Get();
    t->customGravity->gravityScale = 0.4f;
    // Met close to the rig, as the flick zone meets it (not high on its arc).
    ASSERT_TRUE(StepUntil([&] { return t->transform().position().z < 7 && t->transform().position().y < 2.2f; }, 3));
    const Vec3 at = t->transform().position();
    t->ThrowBack();
    EXPECT_TRUE(t->IsCanHit);
    EXPECT_FALSE(t->Killer()->CanKill);
    EXPECT_EQ(t->customGravity->gravityScale, 1.0f);
    const Vec3 v = t->rb->velocity();
    EXPECT_EQ(v, ThrowedObject::CalcBallisticVelocityVector(at, t->sourcePosition + Vec3(0, 1, 0), 15, 1));
    EXPECT_GT(v.z, 0);
    // On the arc, not the straight fallback: it leaves a little above 15° (the formula lifts by D tan 15°).
    const float elevation = std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * 57.29578f;
    EXPECT_GT(elevation, 14.0f);
    EXPECT_LT(elevation, 22.0f);
    EXPECT_EQ(PlayStats::Current().counts["objectsSentBack"], 1);
    EnemyPhysic* physic = thrower->gameObject().GetComponent<EnemyPhysic>();
    // Sent back at the floor under where it stood, 1 m up: its chest.
    EXPECT_NEAR(t->sourcePosition.y, 0.0f, 0.05f);
    ASSERT_TRUE(StepUntil([&] { return physic->IsRagDoll; }, 3));
    EXPECT_FALSE(thrower->isActivated);
    // Its own object is what killed it.
    EXPECT_TRUE(thrower->gameObject().GetComponent<EnemyHealth>()->IsDeath());
    EXPECT_EQ(PlayStats::Current().kills["thrown"], 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThrowBackTest, testing::Values("Bottle", "Brick", "Barrel"));

TEST_F(ThrowerTest, TheSuperFlickWindUpStopsEveryObjectInFlight) {
    BuildThrower();
    PlayerDeath::SetHealth(99);
    ASSERT_TRUE(StepUntil([&] { return !throws.empty(); }, 5));
    ThrowedObject* t = last.Get();
    Step(3);
    FindObjectOfType<SuperFlick>()->OnSuperFlickStartUse.Invoke();
    EXPECT_EQ(t->rb->velocity(), Vec3(0));
    EXPECT_FALSE(t->Killer()->CanKill);
}

TEST_F(ThrowerTest, AnUnflickedObjectReachingThePlayerCostsOneHit) {
    BuildThrower();
    PlayerDeath::SetHealth(99);
    const int before = player->health;
    ASSERT_TRUE(StepUntil([&] { return !throws.empty(); }, 5));
    ThrowedObject* t = last.Get();
    ASSERT_TRUE(StepUntil([&] { return t->startDestroy; }, 5));
    StepSeconds(1);
    EXPECT_EQ(PlayStats::Current().counts["hitsFromObjects"], 1);
    EXPECT_EQ(player->health, before - 1);
}

} // namespace
