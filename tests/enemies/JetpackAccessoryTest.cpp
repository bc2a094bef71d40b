// Jetpack stickmen (hover, the rocket when knocked, removal far out) and the
// enemies' looks (hats and glasses flying off at the first hit only, the odds
// of wearing them, the guards on empty lists and a blow from nowhere).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "CombatFixture.h"
#include "combat/MoveToTarget.h"
#include "diag/PlayStats.h"
#include "enemies/EnemyAccessories.h"
#include "enemies/EnemyJetPack.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace {

using namespace engine;
using combat_test::CombatTest;
using combat_test::Foe;

class JetpackTest : public CombatTest {};

TEST_F(JetpackTest, TumbleAxesAreEachMinusOneOrZero) {
    std::vector<Foe> foes;
    for (int i = 0; i < 8; ++i) foes.push_back(Foe{Vec3(-3.5f + float(i), 0, 20), 1, true, "Jetpack"});
    Build({{8, foes}});
    Step(2);
    std::set<float> seen;
    const auto packs = FindObjectsOfType<EnemyJetPack>();
    ASSERT_EQ(packs.size(), 8u);
    for (EnemyJetPack* j : packs)
        for (int a = 0; a < 3; ++a) {
            const float v = j->randomTorque[a];
            EXPECT_TRUE(v == -1.0f || v == 0.0f) << v;
            seen.insert(v);
        }
    EXPECT_EQ(seen.size(), 2u);  // both occur among 24 draws
}

TEST_F(JetpackTest, HoversTwentyCentimetresUpAndDownEveryTwoSecondsUntilItsZoneWakes) {
    // It waits in the second zone while the rig is held at the first by a stickman that stays put.
    Build({{4, {Foe{Vec3(4, 0, 12), 1, true}}}, {30, {Foe{Vec3(0, 0, 37), 1, false, "Jetpack"}}}});
    EnemyJetPack* jet = FindObjectOfType<EnemyJetPack>();
    ASSERT_NE(jet, nullptr);
    Step();
    ASSERT_TRUE(jet->Hovering());
    const float ground = jet->transform().position().y;
    float top = ground, bottom = ground;
    for (int i = 0; i < int(2.0 / kFrame); ++i) {
        Step();
        const float y = jet->transform().position().y;
        top = std::max(top, y);
        bottom = std::min(bottom, y);
    }
    EXPECT_NEAR(top - ground, EnemyJetPack::hoverHeight, 0.03f);
    EXPECT_NEAR(bottom, ground, 0.02f);
    EXPECT_NEAR(jet->transform().position().y, ground, 0.03f);  // back down after one loop
    // Woken, it stops hovering and walks in.
    ASSERT_TRUE(WaitForStop());
    EXPECT_TRUE(jet->Hovering());
    Health(Enemies(0)[0])->Death();
    ASSERT_TRUE(WaitForStop(2));
    Step(3);
    EXPECT_FALSE(jet->Hovering());
    EXPECT_TRUE(jet->gameObject().GetComponent<MoveToTarget>()->IsWalking());
}

TEST_F(JetpackTest, KnockedItFiresAfterAMomentRocketsUpAndIsRemovedFarOut) {
    // Three hits to kill: the flick alone does not, the rocket takes it away.
    Build({{4, {Foe{Vec3(0, 0, 9), 3, false, "Jetpack"}}}});
    ASSERT_TRUE(WaitForStop());
    EnemyJetPack* jet = FindObjectOfType<EnemyJetPack>();
    ASSERT_NE(jet, nullptr);
    Ref<EnemyJetPack> alive(jet);
    EnemyPhysic* physic = jet->gameObject().GetComponent<EnemyPhysic>();
    EnemyHealth* health = jet->gameObject().GetComponent<EnemyHealth>();
    const double struck = Time::time();
    physic->ReceiveShelban(Camera::main()->transform());
    ASSERT_FALSE(health->IsDeath());
    ASSERT_TRUE(StepUntil([&] { return jet->fallAnimationStarted; }, 1));
    const double fired = Time::time() - struck;
    EXPECT_GE(fired, 0.2 - 0.02);
    EXPECT_LE(fired, 0.4 + 0.02);
    EXPECT_TRUE(jet->particle->isPlaying());
    EXPECT_FALSE(health->IsDeath());
    // Wherever it rockets to, once it is far out of the level it is taken away (and counted dead).
    const Vec3 stood = jet->transform().position();
    jet->centerRb->transform().setPosition(stood + Vec3(0, EnemyJetPack::removeDistance + 10, 0));
    ASSERT_TRUE(StepUntil([&] { return !alive; }, 0.5));
    EXPECT_EQ(PlayStats::Current().kills["jetpack"], 1);
    // The zone is not held open by a body that left the level.
    EXPECT_TRUE(StepUntil([&] { return EnemyZone::GetZones()[0]->isDone; }, 2));
}

TEST_F(JetpackTest, ARocketDrivingTheBodyDownIsNoFallTheRocketStillTakesIt) {
    Build({{4, {Foe{Vec3(0, 0, 9), 3, false, "Jetpack"}}}});
    ASSERT_TRUE(WaitForStop());
    EnemyJetPack* jet = FindObjectOfType<EnemyJetPack>();
    ASSERT_NE(jet, nullptr);
    Ref<EnemyJetPack> alive(jet);
    EnemyHealth* health = jet->gameObject().GetComponent<EnemyHealth>();
    const Vec3 stood = jet->transform().position();
    // Before the rocket fires, a drop still kills as a fall does.
    EXPECT_FALSE(health->ignoreHeight);
    jet->gameObject().GetComponent<EnemyPhysic>()->ReceiveShelban(Camera::main()->transform());
    ASSERT_TRUE(StepUntil([&] { return jet->fallAnimationStarted; }, 1));
    // Fired, the rocket drives the body well below where it stood (through the
    // floor, as it does at full thrust): it is still alive, carried, not fallen.
    jet->transform().setPosition(stood - Vec3(0, 3 * EnemyHealth::deathFall, 0));
    jet->centerRb->transform().setPosition(stood - Vec3(0, 3 * EnemyHealth::deathFall, 0));
    Step(5);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(health->IsDeath());
    EXPECT_EQ(PlayStats::Current().kills.count("fall"), 0u);
    // Once far out it is the rocket's kill.
    jet->centerRb->transform().setPosition(stood - Vec3(0, EnemyJetPack::removeDistance + 10, 0));
    ASSERT_TRUE(StepUntil([&] { return !alive; }, 0.5));
    EXPECT_EQ(PlayStats::Current().kills["jetpack"], 1);
}

class AccessoryTest : public CombatTest {
protected:
    EnemyRandomAccessory* Wearer(Vec3 at = Vec3(0, 0, 9), int health = 3) {
        Build({{4, {Foe{at, health, false, "Man"}}}});
        Step();
        return FindObjectOfType<EnemyRandomAccessory>();
    }
    static void PutOn(Ref<AccessoryDirectionBase>& slot, AccessoryDirectionBase* a) {
        slot = a;
        a->gameObject().SetActive(true);
    }
};

TEST_F(AccessoryTest, HatAndGlassesFlyOffAtTheFirstImpactOnly) {
    EnemyRandomAccessory* wear = Wearer();
    ASSERT_NE(wear, nullptr);
    ASSERT_FALSE(wear->headAccessories.empty());
    ASSERT_FALSE(wear->faceAccessories.empty());
    for (auto& h : wear->headAccessories) h->gameObject().SetActive(false);
    for (auto& f : wear->faceAccessories) f->gameObject().SetActive(false);
    wear->currentFaceAccessory.Reset();
    PutOn(wear->currentHeadAccessory, wear->headAccessories[0].Get());
    AccessoryDirectionBase* hat = wear->currentHeadAccessory.Get();
    Transform* head = hat->transform().parent();
    ASSERT_TRUE(WaitForStop());
    EnemyPhysic* physic = wear->gameObject().GetComponent<EnemyPhysic>();
    physic->OnForceImpact.Invoke(ForceSource::Shelban, Camera::main()->transform().position());
    EXPECT_TRUE(hat->Flying());
    EXPECT_EQ(hat->transform().parent(), nullptr);
    EXPECT_FALSE(hat->rb->isKinematic());
    EXPECT_GT(hat->rb->velocity().y, 2.0f);
    EXPECT_GT(hat->rb->velocity().z, 2.0f);  // away from the blow
    EXPECT_FALSE(hat->collider->enabled());
    StepSeconds(0.2);
    EXPECT_TRUE(hat->collider->enabled());
    // Glasses put on after the first blow stay on through the second.
    PutOn(wear->currentFaceAccessory, wear->faceAccessories[0].Get());
    AccessoryDirectionBase* glasses = wear->currentFaceAccessory.Get();
    physic->OnForceImpact.Invoke(ForceSource::Shelban, Camera::main()->transform().position());
    EXPECT_FALSE(glasses->Flying());
    EXPECT_EQ(glasses->transform().parent(), head);
    EXPECT_EQ(PlayStats::Current().counts["accessoriesKnockedOff"], 1);
    // The hat comes down on the floor.
    StepSeconds(3);
    EXPECT_LT(hat->transform().position().y, 0.6f);
    EXPECT_GT(hat->transform().position().y, -0.2f);
}

TEST_F(AccessoryTest, ABlowFromWhereItSitsSendsItStraightUpNotNowhere) {
    EnemyRandomAccessory* wear = Wearer();
    AccessoryDirectionBase* hat = wear->headAccessories[0].Get();
    hat->gameObject().SetActive(true);
    Step();
    hat->Fly(hat->transform().position());
    const Vec3 v = hat->rb->velocity();
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_GT(v.y, AccessoryDirectionBase::upSpeed + 1);  // up, plus the upward kick
}

TEST_F(AccessoryTest, AboutAThirdWearAHatAndIndependentlyAThirdGlasses) {
    EnemyRandomAccessory* wear = Wearer();
    ASSERT_NE(wear, nullptr);
    const int n = 3000;
    int hats = 0, glasses = 0, both = 0;
    std::map<AccessoryDirectionBase*, int> perHat;
    for (int i = 0; i < n; ++i) {
        wear->currentHeadAccessory.Reset();
        wear->currentFaceAccessory.Reset();
        wear->EquipRandom();
        const bool h = bool(wear->currentHeadAccessory), g = bool(wear->currentFaceAccessory);
        hats += h, glasses += g, both += h && g;
        if (h) ++perHat[wear->currentHeadAccessory.Get()];
    }
    EXPECT_NEAR(hats / double(n), 1.0 / 3, 0.035);
    EXPECT_NEAR(glasses / double(n), 1.0 / 3, 0.035);
    EXPECT_NEAR(both / double(n), 1.0 / 9, 0.025);
    ASSERT_EQ(perHat.size(), wear->headAccessories.size());  // every hat comes up
    for (auto& [hat, count] : perHat) EXPECT_NEAR(count / double(hats), 1.0 / double(perHat.size()), 0.06);
    // Nothing to wear: nothing is put on.
    wear->headAccessories.clear();
    wear->faceAccessories.clear();
    for (int i = 0; i < 100; ++i) {
        wear->currentHeadAccessory.Reset();
        wear->currentFaceAccessory.Reset();
        wear->EquipRandom();
        EXPECT_FALSE(wear->currentHeadAccessory || wear->currentFaceAccessory);
    }
}

TEST_F(AccessoryTest, StickmenTakeOneColourOfThePaletteForEveryBodyPartAndOneFace) {
    Build({{4, {Foe{Vec3(-1, 0, 9)}, Foe{Vec3(1, 0, 9)}}}});
    Step();
    for (StickManRandomColor* c : FindObjectsOfType<StickManRandomColor>()) {
        ASSERT_GE(c->chosen, 0);
        ASSERT_GT(c->renderers.size(), 10u);
        for (auto& r : c->renderers) EXPECT_EQ(r->sharedMaterial(), c->materials[size_t(c->chosen)]);
    }
    for (RandomSmiles* s : FindObjectsOfType<RandomSmiles>()) {
        int shown = 0;
        for (auto& g : s->smiles) shown += g->activeSelf();
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(s->smiles[size_t(s->chosen)]->activeSelf());
    }
}

} // namespace
