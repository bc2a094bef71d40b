/*
 * Runs the level-jump window and the next-level button against the real game flow: parsing the
 * typed number, finishing a level as won at a chosen index, and switching parts of a running level
 * off. The two text tests call static helpers and run without the fixture. The others boot the
 * game with the debug tools, tap the start screen and look the tools up among the live objects. A
 * listener on the level-result event counts finishes and keeps the latest result, so a test can
 * tell one finish from none or several.
 */
#include <climits>
#include <optional>
#include <string>

#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "combat/Hand.h"
#include "diag/DiagFixture.h"
#include "diag/PerformenceTest.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "ui/MainCanvas.h"

using namespace engine;

namespace {

class PerformenceTestTest : public testing_support::DiagFixture {
protected:
    void SetUp() override {
        DiagFixture::SetUp();
        Listen();
    }
    // Each call adds another subscription, so calling it twice without a reset in between would
    // count one finish twice. The callback captures the fixture and must not be invoked after it
    // is gone.
    void Listen() {
        GameManager::OnLevelResultReady.Add([this](const LevelResult& r) {
            ++results;
            last = r;
        });
    }
    // A fresh run, booted with the tools, the first level tapped.
    void FreshRun(bool tap = true) {
        // The resets come before the scene registration and the new listener, so both belong to
        // the new run, and both are in place before the boot scene loads. Tests that expect
        // exactly one result rely on the reset dropping the listener added in SetUp.
        testing_support::ResetAllServices();
        Engine::ResetForTests();
        content::RegisterGameScenes();
        results = 0;
        Listen();
        Boot(true);
        if (tap) Tap();
    }
    // Looked up afresh on each call, because a pointer kept from an earlier run or scene may no
    // longer be valid.
    PerformenceTest* Tools() { return FindObjectOfType<PerformenceTest>(); }
    // Sets the field's text directly, without key events. A failed assertion here leaves just this
    // helper, and the calling test carries on.
    void Type(const std::string& text) {
        InputField* f = Tools()->level.Get();
        ASSERT_NE(f, nullptr);
        f->setText(text);
    }
    std::string SceneName() { return SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name() : ""; }
    int results = 0;
    // FreshRun does not clear this, so it means something only once results is above 0 for the
    // current run.
    LevelResult last;
};

TEST(PerformenceTestText, LevelNumbersAreParsedStrictly) {
    struct Case {
        const char* text;
        std::optional<int> n;
    };
    // Both ends of the int range parse, while one below the minimum gives no value. One leading
    // sign is accepted but two are not. An empty optional keeps bad text apart from a typed 0,
    // which is a valid number.
    const Case cases[] = {
        {"1", 1}, {"12", 12}, {"0", 0}, {"-5", -5}, {"+3", 3}, {"-2147483648", INT_MIN}, {"2147483647", INT_MAX},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1.5", std::nullopt}, {"2a", std::nullopt},
        {" 2", std::nullopt}, {"2 ", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt},
        {"+-1", std::nullopt}, {"99999999999", std::nullopt}, {"-2147483649", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PerformenceTest::ParseLevelNumber(c.text), c.n) << '"' << c.text << '"';
}

TEST(PerformenceTestText, ZeroAndNegativeNumbersMeanTheFirstLevel) {
    // Typed numbers count from one and indexes from zero, so 40 gives 39. Anything below 1 gives
    // 0; INT_MIN is listed because subtracting 1 from it would overflow.
    const int cases[][2] = {{1, 0}, {2, 1}, {40, 39}, {0, 0}, {-1, 0}, {-300, 0}, {INT_MIN, 0}, {INT_MAX, INT_MAX - 1}};
    for (const auto& c : cases) EXPECT_EQ(PerformenceTest::LevelIndexFor(c[0]), c[1]) << c[0];
}

TEST_F(PerformenceTestTest, JumpFinishesTheLevelAsWonAtTheTypedIndexAndGoesOn) {
    struct Case {
        const char* typed;
        int playedIndex;
        std::string nextScene;
    };
    // Typing 3 finishes index 2, moves the counter to 3 and leads to Level3; typing -4 finishes
    // index 0 and moves the counter to 1.
    const Case cases[] = {{"1", 0, "Level1"}, {"0", 0, "Level1"},         {"-4", 0, "Level1"},
                          {"-2147483648", 0, "Level1"}, {"3", 2, "Level3"},
                          {"2", 1, "Level0b"}};  // index 1 is a bonus key: its bonus level follows
    for (const Case& c : cases) {
        FreshRun();
        Type(c.typed);
        Tools()->StartLevel();
        // No frame is stepped after the jump, so the result has to arrive within the StartLevel
        // call itself.
        ASSERT_EQ(results, 1) << c.typed;
        EXPECT_EQ(last.Level, c.playedIndex) << c.typed;
        EXPECT_TRUE(last.IsComplete) << c.typed;
        EXPECT_EQ(LevelsManager::CurrentLevel(), c.playedIndex + 1) << c.typed;
        HoldEndScreen()->close();  // leave the end screen
        Step(4);
        EXPECT_EQ(SceneName(), c.nextScene) << c.typed;
    }
}

TEST_F(PerformenceTestTest, TextThatIsNoWholeNumberDoesNothing) {
    // The field keeps only a sign and digits of what is typed; what is left
    // here is still no number.
    for (const char* typed : {"", "abc", "-", "x-"}) {
        FreshRun();
        PerformenceTest* tools = Tools();
        // Opened first, so that the last check can tell a rejected jump from one that closes the
        // window.
        tools->OpenCloseWindow();
        Type(typed);
        tools->StartLevel();
        EXPECT_EQ(results, 0) << typed;
        EXPECT_EQ(LevelsManager::CurrentLevel(), 0) << typed;
        EXPECT_TRUE(GameManager::IsGameStarted) << typed;
        EXPECT_TRUE(tools->container->activeSelf()) << "the window stays open: " << typed;
    }
}

TEST_F(PerformenceTestTest, ALevelFinishesOnceWhateverFinishesIt) {
    FreshRun();
    Type("5");
    // Four attempts by three routes, with no frame between them. A second jump that went through
    // would set index 4 again and still end at 5, so the result count is what exposes it.
    Tools()->StartLevel();
    Tools()->StartLevel();
    FindObjectOfType<DebugNextLevelButton>()->OnButtonClick();
    GameManager::FinishLevel();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(LevelsManager::CurrentLevel(), 5) << "one advance from the jumped-to index 4";
}

TEST_F(PerformenceTestTest, JumpAfterTheLevelFinishedLeavesTheCounterAlone) {
    FreshRun();
    testing_support::HeldEndScreen* end = HoldEndScreen();
    GameManager::FinishLevel();  // the end screen is up; the level's scene and window are still there
    ASSERT_TRUE(end->close);
    ASSERT_EQ(results, 1);
    ASSERT_EQ(LevelsManager::CurrentLevel(), 1);
    Type("7");
    Tools()->StartLevel();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(LevelsManager::CurrentLevel(), 1) << "the counter is not moved without a finish";
}

TEST_F(PerformenceTestTest, WindowTogglesAndShowsTheLastResultsFrameRates) {
    FreshRun();
    PerformenceTest* tools = Tools();
    ASSERT_TRUE(tools->container && tools->fps);
    const std::string before = tools->fps->text();
    EXPECT_FALSE(tools->container->activeSelf()) << "closed at first";
    tools->OpenCloseWindow();
    EXPECT_TRUE(tools->container->activeSelf());
    EXPECT_EQ(tools->fps->text(), before) << "no level result yet: the text stays";
    tools->OpenCloseWindow();
    EXPECT_FALSE(tools->container->activeSelf());
    EXPECT_EQ(tools->fps->text(), before);

    // Three seconds at 120 frames a second. The first frame-rate sample takes about a second and a
    // half, so a much shorter wait would leave the average at 0.
    Step(3 * 120);  // a few samples
    GameManager::FinishLevel();
    Step(4);
    tools = Tools();  // the next level's window
    tools->OpenCloseWindow();
    const LevelResult* r = GameManager::GetLevelResult();
    ASSERT_NE(r, nullptr);
    EXPECT_GT(r->FPS_avg, 0);
    EXPECT_EQ(tools->fps->text(), "perc1:" + std::to_string(r->FPS_perc1) + " perc5:" +
                                      std::to_string(r->FPS_perc5) + " avg:" + std::to_string(r->FPS_avg));
}

TEST_F(PerformenceTestTest, NextLevelButtonShowsOnlyDuringPlayAndWinsTheLevel) {
    FreshRun(false);
    DebugNextLevelButton* next = FindObjectOfType<DebugNextLevelButton>();
    ASSERT_NE(next, nullptr);
    CanvasGroup* group = next->canvasGroup.Get();
    Step(60);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FALSE(group->interactable());
    Tap();
    // A little over half a second, enough for the group to reach full alpha after the tap.
    Step(70);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    // Goes through the button's click event, so the wiring to the handler is tested too.
    next->button->onClick.Invoke();
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(last.IsComplete);
    EXPECT_FALSE(group->interactable()) << "hidden as the level finishes";
}

TEST_F(PerformenceTestTest, SwitchesTurnPartsOfTheLevelOff) {
    FreshRun();
    Step(2);
    PerformenceTest* tools = Tools();

    tools->StopAll();
    auto walkers = FindObjectsOfType<NavMeshAgent>(true);
    ASSERT_FALSE(walkers.empty());
    for (auto* w : walkers) EXPECT_FLOAT_EQ(w->speed, 0);
    tools->StopAll();
    // The second call is expected to give each walker this one constant, not the speed it had
    // before the stop.
    for (auto* w : walkers) EXPECT_FLOAT_EQ(w->speed, PerformenceTest::agentSpeed);

    auto enemies = FindObjectsOfType<EnemyHealth>();
    ASSERT_FALSE(enemies.empty());
    tools->DisableAnimators();
    for (auto* e : enemies)
        for (auto* a : e->gameObject().GetComponentsInChildren<Animator>(true)) EXPECT_FALSE(a->enabled());
    tools->DisableAnimators();
    for (auto* e : enemies)
        for (auto* a : e->gameObject().GetComponentsInChildren<Animator>(true)) EXPECT_TRUE(a->enabled());

    tools->DisableEnemiesView();
    for (auto* e : enemies)
        for (auto* r : e->gameObject().GetComponentsInChildren<MeshRenderer>(true)) EXPECT_FALSE(r->enabled());

    Light* sun = GameObject::Find(PerformenceTest::mainLightName)->GetComponent<Light>();
    tools->DisableMainDirectionalLight();
    EXPECT_FALSE(sun->enabled());
    tools->DisableMainDirectionalLight();
    EXPECT_TRUE(sun->enabled());
    tools->DisableSecondDirectionalLight();  // this level has none: nothing happens
    EXPECT_TRUE(sun->enabled());

    Camera* cam = tools->camera.Get();
    ASSERT_NE(cam, nullptr);
    tools->CameraEnableDisable();
    EXPECT_FALSE(cam->enabled());
    tools->CameraEnableDisable();
    EXPECT_TRUE(cam->enabled());

    MainCanvas* main = FindObjectOfType<MainCanvas>();
    ASSERT_NE(main, nullptr);
    // Kept from while the object is active, so the same pointer serves after it is switched off.
    GameObject* ui = &main->gameObject();
    tools->DisableUI();
    EXPECT_FALSE(ui->activeSelf());
    tools->DisableUI();
    EXPECT_TRUE(ui->activeSelf());

    tools->SetFixedTime();
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    Hand* hand = Hand::Instance();
    ASSERT_NE(hand, nullptr);
    HandViewHolder* worn = hand->GetCurrentHand();
    tools->DeleteHands();
    Step();
    int left = 0;
    // Destroyed hands read as null through their references, so live ones are counted instead of
    // trusting the list's length.
    for (const auto& h : hand->GetHands()) left += h.Get() ? 1 : 0;
    EXPECT_EQ(left, 1);
    EXPECT_EQ(hand->GetCurrentHand(), worn);
}

TEST_F(PerformenceTestTest, CorpsesAndPhysicsCanBeDeletedAndTheLevelRunsOn) {
    FreshRun();
    Step(2);
    auto targets = FindObjectsOfType<PhysicBase>();
    ASSERT_GE(targets.size(), 2u);
    targets[0]->IsRagDoll = true;
    // These references turn null once their object is destroyed, where plain pointers would
    // dangle. The ragdoll flag is set by hand, as no knock-down is needed to mark a corpse.
    Ref<GameObject> corpse(&targets[0]->gameObject()), standing(&targets[1]->gameObject());
    Tools()->DeleteCorpses();
    Step();
    EXPECT_FALSE(corpse) << "a ragdoll's object is destroyed";
    EXPECT_TRUE(standing) << "a standing enemy stays";

    ASSERT_FALSE(FindObjectsOfType<Rigidbody>(true).empty());
    Tools()->DeleteAllPhysics();
    Step();
    EXPECT_TRUE(FindObjectsOfType<Rigidbody>(true).empty());
    Step(5 * 120);  // the level goes on without bodies
    EXPECT_TRUE(GameManager::IsGameStarted);
    // Nothing is compared afterwards: the check is that the call and the frame after it run
    // through.
    Tools()->SetSimpleLit();
    Step();
}

} // namespace
