// Enemy arrows at the screen edge and the visibility test behind them (which
// also drives the removal of dead bodies out of sight).
#include <gtest/gtest.h>

#include <cmath>

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyDestroy.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyLocation.h"
#include "combat/PlayerDeath.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"
#include "ui/EnemyLocationPanel.h"

namespace {

using namespace engine;

// The viewport point holds x and y as fractions of the screen, so 0 to 1 is on screen, and z as
// the depth in front of the camera.
struct ViewCase {
    Vec3 viewport;
    bool visible;
};

class VisibilityTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(VisibilityTest, InFrontAndInsideTheViewWithTheSideMarginOnly) {
    const ViewCase& c = GetParam();
    // The 0.1 widens the view on x only: x must lie strictly between -0.1 and 1.1, y strictly
    // between 0 and 1, and z above 0. So x = -0.09 passes while x = -0.1 fails, and y = 0 fails
    // with no margin to save it.
    EXPECT_EQ(EnemyLocation::IsInView(c.viewport, 0.1f), c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, VisibilityTest,
    ::testing::Values(ViewCase{{0.5f, 0.5f, 3}, true}, ViewCase{{0.5f, 0.5f, 0}, false},  // depth 0 is not in front
                      ViewCase{{0.5f, 0.5f, -3}, false}, ViewCase{{-0.09f, 0.5f, 3}, true},
                      ViewCase{{-0.1f, 0.5f, 3}, false}, ViewCase{{1.09f, 0.5f, 3}, true},
                      ViewCase{{1.1f, 0.5f, 3}, false}, ViewCase{{0.5f, 0, 3}, false},   // no margin up or down
                      ViewCase{{0.5f, 1, 3}, false}, ViewCase{{0.5f, 0.001f, 3}, true},
                      ViewCase{{0.5f, 0.999f, 3}, true}));

// Here d is a direction of any length from the screen centre, and expect is the point where it
// crosses the rectangle, also measured from the centre.
struct EdgeCase {
    Vec2 d;
    Vec2 expect;
};

class EdgePointTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgePointTest, TheArrowSitsWhereTheDirectionMeetsTheBoundsRectangle) {
    const EdgeCase& c = GetParam();
    // The rectangle's half extents are 400 by 800. The direction is scaled until the first side is
    // met: (30, -100) reaches y = -800 at a factor of 8, which gives x = 240, while (100, 100)
    // meets x = 400 at a factor of 4 before it could reach y = 800.
    const Vec2 p = EnemyLocationArrow::EdgePoint(c.d, Vec2(400, 800));
    EXPECT_NEAR(p.x, c.expect.x, 1e-3);
    EXPECT_NEAR(p.y, c.expect.y, 1e-3);
}

// The zero direction has no crossing point, so the last case pins the fallback to the right edge,
// (400, 0), instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Rectangle, EdgePointTest,
    ::testing::Values(EdgeCase{{100, 0}, {400, 0}}, EdgeCase{{-100, 0}, {-400, 0}},
                      EdgeCase{{0, 100}, {0, 800}},   // straight up: the top, not the bottom
                      EdgeCase{{0, -3}, {0, -800}},  // straight down
                      EdgeCase{{100, 100}, {400, 400}}, EdgeCase{{-10, 100}, {-80, 800}},
                      EdgeCase{{30, -100}, {240, -800}}, EdgeCase{{0, 0}, {400, 0}}));

class EnemyLocationTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<Camera>();
        panel = GameObject::Create("Interface")->AddComponent<EnemyLocationPanel>();
        // One frame runs with the camera and the panel in place, so each test starts with a panel
        // that has already been through a frame.
        Step();
    }
    struct Foe {
        EnemyBehaviour* behaviour;
        EnemyHealth* health;
        EnemyLocation* location;
    };
    // An enemy standing at `at` (its centre), awake or dormant.
    Foe MakeFoe(Vec3 at, bool awake) {
        // Nothing is stepped in here: the enemy's first frame is the first Step of the test that
        // made it. A test can therefore still change the foe, or add components to it, before any
        // of its updates run.
        GameObject* go = GameObject::Create("Enemy");
        go->transform().setPosition(at);
        auto* health = go->AddComponent<EnemyHealth>();
        auto* behaviour = go->AddComponent<EnemyBehaviour>();
        behaviour->EnemyHealth = health;
        behaviour->IsActive = awake;
        auto* location = go->AddComponent<EnemyLocation>();
        return {behaviour, health, location};
    }
    Vec2 Centre() const { return Vec2(Screen::width() * 0.5f, Screen::height() * 0.5f); }
    // The arrows' rectangle is half the screen scaled by screenBoundsOffset, so expected positions
    // follow the screen size instead of fixed pixels.
    Vec2 Bounds() const { return Centre() * EnemyLocationArrow::screenBoundsOffset; }
    // The lookup uses the handle the enemy holds at this moment. A handle of 0 means it holds no
    // arrow, so tests check for that before they use the result.
    EnemyLocationArrow* ArrowOf(const Foe& f) { return panel->Arrow(f.location->indicatorIndex); }
    // The result is relative to the screen centre, with x positive to the right and y positive
    // upwards, so it compares directly with Bounds().
    Vec2 Where(EnemyLocationArrow* a) { return Vec2(a->transform().position()) - Centre(); }

    Camera* camera = nullptr;
    EnemyLocationPanel* panel = nullptr;
};

// The name becomes part of the generated test name, so it must be unique and use only letters,
// digits and underscores. A side of {-1, 0} expects the arrow at x = -Bounds().x and y = 0.
struct PlaceCase {
    const char* name;
    Vec3 enemy;
    Vec2 side;  // the expected edge, as a sign per axis (0: centred)
};

// The base fixture is a plain one, so the parameter comes in through WithParamInterface; deriving
// from TestWithParam as well would bring in a second testing::Test base.
class ArrowPlacementTest : public EnemyLocationTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ArrowPlacementTest, TheArrowPointsTheWayToTurn) {
    const PlaceCase& c = GetParam();
    GameManager::OnTap();
    const int handle = panel->Show();
    EnemyLocationArrow* arrow = panel->Arrow(handle);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->IsShown()) << "hidden until placed";
    // The handle is placed directly, with no enemy and no Step, so the case covers only the
    // panel's own placement and turning.
    panel->UpdateIndicatorPos(handle, c.enemy);
    EXPECT_TRUE(arrow->IsShown());
    const Vec2 p = Where(arrow);
    // The case at depth 0 lies in the camera's own plane, where a perspective divide has no finite
    // result, yet the arrow must still land on the left edge.
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    const Vec2 b = Bounds();
    EXPECT_NEAR(p.x, c.side.x * b.x, 1.0f);
    EXPECT_NEAR(p.y, c.side.y * b.y, 1.0f);
    const float angle = arrow->container.Get()->transform().localEulerAngles().z;
    // Both angles are brought into 0 to 360 before they are compared: straight down gives
    // atan2(-1, 0) = -90 degrees, which becomes 270.
    const float want = std::fmod(std::atan2(c.side.y, c.side.x) * Rad2Deg + 360.0f, 360.0f);
    EXPECT_NEAR(std::fmod(angle + 360.0f, 360.0f), want, 0.5f) << "turned towards the enemy";
    const Vec3 s = camera->WorldToScreenPoint(c.enemy);
    // This checks the premise of the behind cases. An enemy at (3, 0, -5) is to the right but
    // projects left of the centre, so the product is negative, and an arrow that followed the raw
    // screen point would send the player the wrong way. Cases centred on x have no side to compare
    // and are skipped.
    if (s.z < 0 && c.side.x != 0)
        EXPECT_LT((s.x - Centre().x) * c.side.x, 0) << "behind: mirrored through the centre";
}

INSTANTIATE_TEST_SUITE_P(
    Directions, ArrowPlacementTest,
    ::testing::Values(PlaceCase{"right", {10, 0, 5}, {1, 0}}, PlaceCase{"left", {-10, 0, 5}, {-1, 0}},
                      PlaceCase{"straight_up", {0, 10, 5}, {0, 1}}, PlaceCase{"straight_down", {0, -10, 5}, {0, -1}},
                      PlaceCase{"behind_right", {3, 0, -5}, {1, 0}}, PlaceCase{"behind_left", {-3, 0, -5}, {-1, 0}},
                      PlaceCase{"behind_above", {0, 4, -5}, {0, 1}},
                      PlaceCase{"beside_at_depth_0", {-5, 0, 0}, {-1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyLocationTest, DormantEnemiesGetNoArrowAndAnAwakeOneSeesItsArrowFromTheNextFrame) {
    GameManager::OnTap();
    // At x = 10 and depth 2 the enemy is far past the right edge, so being dormant is the only
    // thing that keeps the arrow away.
    Foe foe = MakeFoe(Vec3(10, 0, 2), false);
    Step(5);
    EXPECT_EQ(foe.location->indicatorIndex, 0) << "dormant, even off screen";
    EXPECT_TRUE(panel->arrows.empty());
    foe.behaviour->IsActive = true;
    Step();
    ASSERT_NE(foe.location->indicatorIndex, 0);
    ASSERT_NE(ArrowOf(foe), nullptr);
    EXPECT_FALSE(ArrowOf(foe)->IsShown()) << "taken this frame, placed on the next";
    Step();
    EXPECT_TRUE(ArrowOf(foe)->IsShown());
    EXPECT_NEAR(Where(ArrowOf(foe)).x, Bounds().x, 1.0f);
}

TEST_F(EnemyLocationTest, InViewDeadOrGoneEnemiesGiveTheirArrowBack) {
    GameManager::OnTap();
    Foe foe = MakeFoe(Vec3(10, 0, 2), true);
    Step(2);
    ASSERT_NE(foe.location->indicatorIndex, 0);
    // One frame is enough to give the arrow back, whereas getting one and having it placed takes
    // two, hence the Step(2) after each move or spawn out of view.
    foe.behaviour->transform().setPosition(Vec3(0, 0, 5));  // walks into view
    Step();
    EXPECT_EQ(foe.location->indicatorIndex, 0);
    EXPECT_TRUE(panel->arrows.empty());
    EXPECT_EQ(panel->pool.size(), 1u);
    foe.behaviour->transform().setPosition(Vec3(-10, 0, 2));
    Step(2);
    EXPECT_NE(foe.location->indicatorIndex, 0);
    // The enemy is still out of view at x = -10, so only its death can explain the returned arrow.
    // It also stays there for the rest of the test, which is why the count of 1 below belongs to
    // the second enemy alone.
    foe.health->SetDeathStatus();
    Step();
    EXPECT_EQ(foe.location->indicatorIndex, 0) << "dead";
    Foe other = MakeFoe(Vec3(10, 0, 2), true);
    Step(2);
    ASSERT_EQ(panel->arrows.size(), 1u);
    // After this the enemy's components may no longer be read, so the check asks the panel for its
    // arrows and not the enemy for its handle.
    GameObject::Destroy(&other.behaviour->gameObject());
    Step();
    EXPECT_TRUE(panel->arrows.empty()) << "destroyed";
}

TEST_F(EnemyLocationTest, ArrowsAreReusedAcrossLevelsAndHandlesKeepGrowing) {
    GameManager::OnTap();
    Foe a = MakeFoe(Vec3(10, 0, 2), true), b = MakeFoe(Vec3(-10, 0, 2), true);
    Step(2);
    // The larger of the two handles is kept because the order in which the enemies get theirs is
    // left open. Later the smaller new handle must exceed it, which proves that both are new.
    const int first = std::max(a.location->indicatorIndex, b.location->indicatorIndex);
    EXPECT_EQ(panel->arrows.size(), 2u);
    EXPECT_TRUE(panel->IsContainerShown());
    // No Step follows before the checks, so the arrows must return, and the enemies' handles fall
    // to 0, within the event call itself.
    GameManager::OnFinishLevel.Invoke(0);
    GameManager::IsGameStarted = false;
    EXPECT_TRUE(panel->arrows.empty()) << "every arrow back in the pool";
    EXPECT_EQ(panel->pool.size(), 2u);
    EXPECT_FALSE(panel->IsContainerShown());
    EXPECT_EQ(a.location->indicatorIndex, 0);
    Step(3);
    EXPECT_TRUE(panel->arrows.empty()) << "nothing is handed out between levels";
    GameManager::OnTap();
    Step(2);
    EXPECT_EQ(panel->pool.size(), 0u) << "the pooled arrows serve again";
    EXPECT_GT(std::min(a.location->indicatorIndex, b.location->indicatorIndex), first);
    // The children of "Arrows" include pooled arrows as well as those in use, so 2 here means the
    // second level created none.
    EXPECT_EQ(int(GameObject::Find("Arrows")->transform().childCount()), 2) << "no new arrow was made";
}

TEST_F(EnemyLocationTest, JustPastTheSideByLessThanTheMarginCountsAsSeen) {
    GameManager::OnTap();
    // Viewport x 1.05 and 1.21 with the margin at 0.1 of the width.
    Foe inside = MakeFoe(Vec3(1.79f, 0, 5), true), outside = MakeFoe(Vec3(2.3f, 0, 5), true);
    Step(2);
    EXPECT_EQ(inside.location->indicatorIndex, 0);
    EXPECT_NE(outside.location->indicatorIndex, 0);
}

TEST_F(EnemyLocationTest, UnknownAndStaleHandlesAreIgnored) {
    const int h = panel->Show();
    panel->UnShow(h);
    // A second return of the same handle must not pool its arrow twice, or two later calls to Show
    // could hand out the same arrow.
    panel->UnShow(h);
    panel->UnShow(42);
    panel->UpdateIndicatorPos(42, Vec3(10, 0, 2));
    EXPECT_EQ(panel->pool.size(), 1u) << "returned once";
    // The pooled arrow is reused under a new, larger handle. That is what lets the panel tell an
    // old holder from the present one.
    const int next = panel->Show();
    EXPECT_GT(next, h);
    panel->UnShow(h);  // the stale handle does not take the reused arrow away
    EXPECT_NE(panel->Arrow(next), nullptr);
}

TEST_F(EnemyLocationTest, ThePlayersDeathHidesTheArrowsUntilTheRevive) {
    // The player appears only after the panel has had its first frame in SetUp, so the panel must
    // still pick up the events of a player that arrives later.
    PlayerDeath* player = GameObject::Create("Rig")->AddComponent<PlayerDeath>();
    Step();
    GameManager::OnTap();
    EXPECT_TRUE(panel->IsContainerShown());
    player->OnPlayerDeath.Invoke();
    EXPECT_FALSE(panel->IsContainerShown());
    player->OnPlayerRevive.Invoke();
    EXPECT_TRUE(panel->IsContainerShown());
}

TEST_F(EnemyLocationTest, BonusLevelsShowNoArrows) {
    // The level type is set before the enemy's first frame and before the tap, so both the panel
    // and the enemy meet it from the start.
    GameManager::BonusLevelType = BonusLevelType::Speed;
    Foe foe = MakeFoe(Vec3(10, 0, 2), true);
    Step();
    GameManager::OnTap();
    Step(3);
    EXPECT_FALSE(panel->IsContainerShown());
    EXPECT_EQ(foe.location->indicatorIndex, 0);
    EXPECT_FALSE(foe.location->isEnable);
}

TEST_F(EnemyLocationTest, AnEnemyMadeWhileTheLevelRunsGetsItsArrowOnceAwake) {
    // The level starts before the enemy exists, so the enemy cannot rely on hearing the start and
    // must still come to take part.
    GameManager::OnTap();
    Step();
    Foe late = MakeFoe(Vec3(10, 0, 2), false);  // a chicken thrown in, say
    Step(2);
    EXPECT_EQ(late.location->indicatorIndex, 0);
    late.behaviour->IsActive = true;
    Step(2);
    EXPECT_NE(late.location->indicatorIndex, 0);
    EXPECT_TRUE(ArrowOf(late)->IsShown());
}

// Without a body the location's mesh stays unset and only the enemy's position counts; with one,
// the extent of the body decides.
struct RemovalCase {
    const char* name;
    Vec3 at;
    bool removed;
    bool body = false;  // a 1 x 1 x 1 body around the centre
};

class BodyRemovalTest : public EnemyLocationTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(BodyRemovalTest, ADeadBodyGoesTwoSecondsAfterItLeftTheView) {
    const RemovalCase& c = GetParam();
    Foe foe = MakeFoe(c.at, true);
    if (c.body) {
        GameObject* part = GameObject::Create("Part", &foe.behaviour->transform());
        part->AddComponent<MeshRenderer>(Mesh::Box(), Material::Create(ShaderKind::Lit, Colors::white));
        auto* skinned = foe.behaviour->gameObject().AddComponent<SkinnedMeshRenderer>();
        // The part is created first so that it is there to be collected. Being 1 unit high, it
        // reaches 0.5 above the centre: to y = -2.7 for a centre at -3.2, still on screen, but
        // only to -4.0 for one at -4.5.
        skinned->CollectParts();
        foe.location->mesh = skinned;
    }
    auto* destroy = foe.behaviour->gameObject().AddComponent<EnemyDestroy>();
    destroy->enemyHealth = foe.health;
    destroy->enemyLocation = foe.location;
    foe.health->SetDeathStatus();
    // The two runs bracket the 2 s mark at about 1.9 s and 2.1 s. No level is started here, so the
    // removal must work without one.
    Step(int(1.9 / kFrame));
    EXPECT_TRUE(foe.behaviour->gameObject().activeSelf()) << "never before 2 s";
    Step(int(0.2 / kFrame));
    // Removal shows as the object being switched off, not destroyed, which is why it can still be
    // read here.
    EXPECT_EQ(!foe.behaviour->gameObject().activeSelf(), c.removed);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BodyRemovalTest,
    ::testing::Values(RemovalCase{"in_view", {0, 0, 5}, false},
                      RemovalCase{"within_the_side_margin", {1.79f, 0, 5}, false},
                      RemovalCase{"far_right", {10, 0, 2}, true}, RemovalCase{"behind", {0, 0, -5}, true},
                      RemovalCase{"below", {0, -10, 5}, true},
                      // Centre just below the screen, the top of the body still on it.
                      RemovalCase{"limbs_still_on_screen", {0, -3.2f, 5}, false, true},
                      RemovalCase{"whole_body_below", {0, -4.5f, 5}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyLocationTest, ABodyThatComesBackIntoViewIsKeptAndTheCheckStartsOver) {
    Foe foe = MakeFoe(Vec3(10, 0, 2), true);
    auto* destroy = foe.behaviour->gameObject().AddComponent<EnemyDestroy>();
    destroy->enemyHealth = foe.health;
    destroy->enemyLocation = foe.location;
    foe.health->SetDeathStatus();
    Step(int(1.0 / kFrame));
    foe.behaviour->transform().setPosition(Vec3(0, 0, 5));
    // The body is out of view for the first second and back for the next 1.5 s, so the check at 2
    // s falls inside this run and finds it visible.
    Step(int(1.5 / kFrame));
    EXPECT_TRUE(foe.behaviour->gameObject().activeSelf());
    EXPECT_FALSE(destroy->startDestroy) << "back in view at the 2 s check";
}

} // namespace
