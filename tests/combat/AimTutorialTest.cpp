// The first level's aim hint: which levels teach, when the hint hides and
// comes back, the crosshair's colour, and presses passing through it.
#include <algorithm>

#include "combat/CombatFixture.h"
#include "combat/PlayerEnemyCheck.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"
#include "ui/TutorialAimPanel.h"

namespace combat_test {
namespace {

// Runs the aim hint on small levels built by the combat fixture and reads its alpha and crosshair
// colour frame by frame. The panel is created first, then Load builds the level and raises the
// load event, so both the panel and the route mover exist when the panel picks its listeners. From
// there a tap starts the route, the rig stops at a zone, and the tests kill enemies or raise the
// mover's start event by hand. The timings matter: the hint comes back 4.5 s after a kill or 4 s
// after a stop before living enemies.
class AimTutorialTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        ApplicationLoader::IsLoaded = true;  // the route waits for the level start, as when booted
        panel = GameObject::Create("Interface")->AddComponent<TutorialAimPanel>();
    }
    // Builds the level and raises the level's load for `level`.
    void Load(const std::vector<ZoneLayout>& zones, int level = 0) {
        // The level is built before the event, so the panel finds this level's mover when it
        // starts listening.
        Build(zones);
        GameManager::OnPrepareLevel.Invoke(level);
        StepSeconds(0.5);  // the start screen's wait before the tap
    }
    float Alpha() const { return panel->canvasGroup.Get()->alpha(); }
    Color Crosshair() const { return panel->aimImage.Get()->color(); }
    static bool Same(Color a, Color b) { return glm::length(Vec4(a) - Vec4(b)) < 1e-3f; }
    // The largest alpha seen while stepping `s` seconds.
    float MaxAlphaOver(double s) {
        // Looking at every frame catches a hint that fades in and out again within the span, which
        // a single check at the end would miss.
        float most = 0;
        for (int i = 0; i < int(s / kFrame); ++i) {
            Step();
            most = std::max(most, Alpha());
        }
        return most;
    }

    TutorialAimPanel* panel = nullptr;
};

TEST_F(AimTutorialTest, InAnyOtherLevelThePanelNeverShowsAndListensToNothing) {
    Load({{1.0f, {{{0, 0, 5.0f}, 1, true}}}}, 3);
    EXPECT_FALSE(panel->IsTeaching());
    EXPECT_FALSE(GameManager::OnStartLevel.Contains({panel, 0}));
    EXPECT_FALSE(GameManager::OnFinishLevel.Contains({panel, 0}));
    EXPECT_FALSE(mover->OnStartMove.Contains({panel, 0}));
    GameManager::OnTap();
    ASSERT_TRUE(WaitForStop());
    // Checked only after the stop, so a listener added on the way there would be caught too.
    EXPECT_FALSE(EnemyHealth::OnSomeDeath.Contains({panel, 0}));
    const Color before = Crosshair();
    Health(Enemies()[0])->Death();
    // Six seconds outlasts the 4.5 s delay after a kill, so a hint that was merely late would
    // still be seen.
    EXPECT_FLOAT_EQ(MaxAlphaOver(6.0), 0);
    EXPECT_TRUE(Same(Crosshair(), before)) << "the aim check leaves the crosshair alone";
}

TEST_F(AimTutorialTest, TheFirstRouteStartIsIgnoredAndEveryLaterOneHides) {
    Load({{1.0f, {{{0, 0, 5.0f}, 1, true}}}});
    EXPECT_TRUE(panel->IsTeaching());
    EXPECT_FLOAT_EQ(Alpha(), 1) << "shown when the level has loaded";
    // The event is raised by hand without a tap, so the rig stands still and nothing but these
    // calls counts as a start.
    mover->OnStartMove.Invoke();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Alpha(), 1) << "the first segment's start";
    mover->OnStartMove.Invoke();
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Alpha(), 0) << "a later segment's start";
    mover->OnStartMove.Invoke();
    EXPECT_FLOAT_EQ(MaxAlphaOver(5.0), 0);
}

TEST_F(AimTutorialTest, AKillHidesTheHintAndTheNextSegmentStartKeepsItHiddenUntilTheNextStop) {
    Load({{1.0f, {{{0, 0, 5.0f}, 1, true}}}, {8.0f, {{{0, 0, 12.0f}, 1, true}}}});
    GameManager::OnTap();
    ASSERT_TRUE(WaitForStop());
    EXPECT_FLOAT_EQ(Alpha(), 1) << "the first stop keeps it up";
    Health(Enemies(0)[0])->Death();
    const double killedAt = Time::time();
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Alpha(), 0) << "hidden at the kill";
    // The rig moves on about a second later; that start hides the hint before
    // the kill's delayed fade-in (4.5 s after it) begins.
    ASSERT_TRUE(WaitForStop(2));
    EXPECT_GT(lastStartMove, killedAt + 0.9);
    EXPECT_LT(lastStartMove, killedAt + 2.0);
    const double stoppedAt = Time::time();
    // The stop has to come first for the next check to mean anything. If it came 3 s after the
    // kill, a kill's fade-in left running would appear 1.5 s into the 3.9 s window.
    ASSERT_LT(stoppedAt - killedAt, 4.0) << "the case needs the stop before the kill's fade-in";
    EXPECT_FLOAT_EQ(MaxAlphaOver(3.9), 0) << "4 s after the stop before living enemies";
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    StepSeconds(4.45);  // the hint pulses once the panel is back
    EXPECT_GT(panel->aimText.Get()->transform().localScale().x, 1.0f);
}

TEST_F(AimTutorialTest, KillingFasterThanEveryFourAndAHalfSecondsKeepsTheHintHidden) {
    Load({{1.0f, {{{-0.8f, 0, 6.0f}, 1, true}, {{0, 0, 6.0f}, 1, true}, {{0.8f, 0, 6.0f}, 1, true}}}});
    GameManager::OnTap();
    ASSERT_TRUE(WaitForStop());
    auto foes = Enemies();
    Health(foes[0])->Death();
    // 0.2 + 4.0 s puts the second kill 4.2 s after the first, just inside the 4.5 s delay. Had
    // that kill not restarted the wait, the hint would appear 0.3 s into the next window.
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(MaxAlphaOver(4.0), 0);
    Health(foes[1])->Death();
    EXPECT_FLOAT_EQ(MaxAlphaOver(4.2), 0);
    Health(foes[2])->Death();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(AimTutorialTest, TheCrosshairIsGreenOnALivingEnemyAndOrangeOnADeadBodyOrNothing) {
    Load({{1.0f, {{{0, 0, 5.0f}, 1, true}}}});
    GameManager::OnTap();
    ASSERT_TRUE(WaitForStop());
    Step(2);
    EXPECT_TRUE(Same(Crosshair(), TutorialAimPanel::CorrectAim)) << "the view points at the enemy";
    Transform& cam = view->transform();
    EnemyBehaviour* foe = Enemies()[0];
    Health(foe)->Death();
    StepSeconds(2.0);  // the body falls and settles
    // The fallen body no longer lies where the enemy stood, so the ray aims at the centre of the
    // mesh's current bounds.
    const Vec3 body = foe->gameObject().GetComponent<SkinnedMeshRenderer>()->bounds().center;
    const Vec3 towards = SafeNormalize(body - cam.position());
    // The ray must hit something on the enemy layer; otherwise the "not on target" below would
    // only prove a miss.
    ASSERT_TRUE(Physics::Raycast(cam.position(), towards, 1000, LayerMask::GetMask("Enemy")))
        << "the ray meets the dead body";
    EXPECT_FALSE(PlayerEnemyCheck::AimsAtLivingEnemy(cam.position(), towards));
    Step(2);
    EXPECT_TRUE(Same(Crosshair(), TutorialAimPanel::NotCorrectAim));
}

TEST_F(AimTutorialTest, AColliderOnTheEnemyLayerThatBelongsToNoEnemyReadsNotOnTarget) {
    Load({{1.0f, {}}});
    GameObject* crate = GameObject::Create("Crate");
    // The layer alone makes the ray hit the crate, so the aim check must also look for an enemy
    // behind the collider.
    crate->setLayer(Layers::Enemy);
    crate->transform().setPosition(Vec3(0, 1.5f, 4));
    crate->AddComponent<BoxCollider>();
    Step(2);
    const Vec3 from(0, 1.5f, 0);
    ASSERT_TRUE(Physics::Raycast(from, Vec3(0, 0, 1), 1000, LayerMask::GetMask("Enemy")));
    EXPECT_FALSE(PlayerEnemyCheck::AimsAtLivingEnemy(from, Vec3(0, 0, 1)));
}

TEST_F(AimTutorialTest, EachLevelZeroLoadListensToItsOwnRouteMover) {
    // A mover from an earlier load, gone with its scene.
    GameObject* old = GameObject::Create("OldRig");
    old->AddComponent<MoveController>();
    Step();
    // The first load lets the panel listen to the old mover, which is then destroyed. The second
    // load must switch to the new mover and count its starts afresh: the first is ignored, the
    // second hides.
    GameManager::OnPrepareLevel.Invoke(0);
    GameObject::Destroy(old);
    Step();
    Load({{1.0f, {}}});
    StepSeconds(0.3);
    mover->OnStartMove.Invoke();
    mover->OnStartMove.Invoke();
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Alpha(), 0) << "the second start of this level's mover hides the hint";
}

TEST_F(AimTutorialTest, APressOnTheShownPanelIsLeftForTheFlick) {
    // Without the UI system in the frame, no press would be tested against the panel and the check
    // would pass for nothing.
    Engine::AddSystem(&UISystem::Instance());
    Load({{1.0f, {}}});
    StepSeconds(0.3);
    ASSERT_FLOAT_EQ(Alpha(), 1);
    for (const Vec2 at : {Centre(), Centre() + Vec2(0, 125)}) {  // the crosshair and the hint
        ScriptedInput::Press(at);
        Step();
        // If the panel's graphics counted as being under the pointer, the press would be taken as
        // a UI press and not as a flick.
        EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
        ScriptedInput::Release(at);
        Step();
    }
}

} // namespace
} // namespace combat_test
