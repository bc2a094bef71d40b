// The throw tutorial: harmless objects, a full health bar, the narrowed aim,
// the skill button held off and no idle clearing, all until the first death.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "diag/PlayStats.h"
#include "enemies/EnemyThrower.h"
#include "enemies/ThrowTutor.h"
#include "enemies/ThrowedChicken.h"
#include "enemies/ThrowedObject.h"
#include "combat/PlayerDamager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "skills/SkillManager.h"
#include "skills/SkillPanel.h"

namespace {

using namespace engine;
using combat_test::CombatTest;
using combat_test::Foe;
using nlohmann::json;

// Sets up a level with a single thrower marked as the tutorial one and keeps the tutor, the
// thrower and the object thrown last. The tests hold a Ref to the tutor as well, which turns false
// once the behaviour is destroyed. That is how they tell a lesson still running from one that has
// ended.
class ThrowTutorTest : public CombatTest {
protected:
    void BuildTutorial(const std::string& throwObject = "") {
        // The skills and the panel are set up before the level is built, so that the tutor finds a
        // panel to hold off.
        SkillManager::Initialization();
        GameObject::Create("Interface")->AddComponent<SkillPanel>();
        json extra = {{"throwTutorial", true}};
        // With no kind given the key is left out altogether, rather than passed as an empty name.
        if (!throwObject.empty()) extra["throwObject"] = throwObject;
        Build({{4, {Foe{Vec3(0, 0, 12), 1, false, "Thrower", extra}}}});
        tutor = FindObjectOfType<ThrowTutor>();
        ASSERT_NE(tutor, nullptr);
        thrower = FindObjectOfType<EnemyThrower>();
        thrower->OnThrow.Add(this, [this](ThrowedObject* o) { last = o; });
    }
    ThrowTutor* tutor = nullptr;
    EnemyThrower* thrower = nullptr;
    // Empty until the first throw, so it serves as the condition to wait on.
    Ref<ThrowedObject> last;
};

TEST_F(ThrowTutorTest, WhileItRunsObjectsAreHarmlessTheAimIsNarrowAndTheSkillAndIdleTimerAreOff) {
    BuildTutorial();
    Ref<ThrowTutor> alive(tutor);
    StepSeconds(0.3);
    EXPECT_EQ(view->minMaxY, Vec2(-ThrowTutor::tutorialYaw, ThrowTutor::tutorialYaw));
    CanvasGroup* group = SkillPanel::Instance()->Group();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts());
    ASSERT_TRUE(WaitForStop());
    // The zone never clears itself while the player learns.
    EXPECT_GT(flick->lastShelbanTime, 1000.0f);
    // Lowered so that the refill shows. With a full bar the check after the throw would pass even
    // if nothing had been filled.
    PlayerDeath::SetHealth(2);
    ASSERT_TRUE(StepUntil([&] { return bool(last); }, 5));
    EXPECT_FALSE(last->Killer()->CanKill);
    EXPECT_EQ(player->health, PlayerDeath::maxHealth);
    // Let it fly into the rig: no hit is counted.
    ThrowedObject* object = last.Get();
    // startDestroy marks the object's first contact. The half second after it leaves time for a
    // hit to be counted late.
    ASSERT_TRUE(StepUntil([&] { return object->startDestroy; }, 4));
    StepSeconds(0.5);
    EXPECT_EQ(player->health, PlayerDeath::maxHealth);
    EXPECT_EQ(PlayStats::Current().counts["hitsFromObjects"], 0);
    EXPECT_TRUE(alive);
}

TEST_F(ThrowTutorTest, AThrowerOfLiveChickensTeachesWithChickensThatNeverBite) {
    BuildTutorial("Chicken");
    Ref<ThrowTutor> alive(tutor);
    // Held as Refs because a chicken may be gone by the end of the test. The last loop skips
    // those.
    std::vector<Ref<ThrowedChicken>> chickens;
    thrower->OnThrowChicken.Add(this, [&](ThrowedChicken* c) { chickens.emplace_back(c); });
    ASSERT_TRUE(WaitForStop());
    PlayerDeath::SetHealth(2);
    ASSERT_TRUE(StepUntil([&] { return !chickens.empty(); }, 5));
    EXPECT_EQ(player->health, PlayerDeath::maxHealth) << "each toss fills the health bar";
    // They land, walk in and leap at the rig, and no leap costs anything.
    ASSERT_TRUE(StepUntil([&] { return PlayStats::Current().counts["animalLeaps"] >= 2; }, 15));
    // Time for the latest leap to land, so that a bite from it would still be counted.
    StepSeconds(3);
    EXPECT_EQ(PlayStats::Current().counts["bites"], 0);
    EXPECT_EQ(player->health, PlayerDeath::maxHealth);
    EXPECT_FALSE(player->isDead);
    for (auto& c : chickens)
        if (c) {
            // The chickens carry no damaging component at all, which is why their leaps cost
            // nothing.
            EXPECT_EQ(c->gameObject().GetComponent<PlayerDamager>(), nullptr);
        }
    EXPECT_TRUE(alive) << "no death yet: the lesson goes on";
}

TEST_F(ThrowTutorTest, TheFirstDeathEndsItAndPutsEverythingBack) {
    BuildTutorial();
    Ref<ThrowTutor> alive(tutor);
    ASSERT_TRUE(WaitForStop());
    StepSeconds(0.5);
    // Killed directly, without a flick, so the test depends on the death alone. The two frames
    // after it let the tutor react and be removed.
    thrower->gameObject().GetComponent<EnemyHealth>()->Death();
    Step(2);
    EXPECT_FALSE(alive);  // the tutorial behaviour is gone
    EXPECT_EQ(view->minMaxY, HandControllerNew::defaultMinMaxY);
    EXPECT_TRUE(SkillPanel::Instance()->Group()->blocksRaycasts());
    // While the lesson ran this stood above 1000. Back within shelbanTime, the idle clearing can
    // work again.
    EXPECT_LE(flick->lastShelbanTime, ShelbanZone::shelbanTime);
}

} // namespace
