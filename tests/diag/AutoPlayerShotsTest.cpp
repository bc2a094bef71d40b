// A person's shots at the props: the built-in player sends a body along the
// line from its place through a prop only when that line runs close to the
// target's own bearing, the prop lies a little beyond it at about its height,
// and the prop is still there to be hit.
#include <gtest/gtest.h>

#include <optional>

#include "support/EngineFixture.h"
#include "diag/AutoPlayer.h"
#include "platform/core/GameObject.h"
#include "props/ElectricBox.h"
#include "props/Fan.h"
#include "props/GlassBreak.h"

namespace {

using namespace engine;

class AutoPlayerShots : public testing_support::EngineFixture {};

enum class Kind { Box, Fan, Pane, BrokenPane };

GameObject* Place(Kind kind, Vec3 at) {
    GameObject* go = GameObject::Create("Prop");
    go->transform().setPosition(at);
    switch (kind) {
        case Kind::Box: go->AddComponent<ElectricBox>(); break;
        case Kind::Fan: go->AddComponent<Fan>(); break;
        case Kind::Pane: go->AddComponent<GlassBreak>(); break;
        case Kind::BrokenPane: go->AddComponent<GlassBreak>()->Broke(); break;
    }
    return go;
}

TEST_F(AutoPlayerShots, TakesALineOnlyWhenItLinesUpWithTheTarget) {
    // The rig looks along +Z; the target stands 3 m ahead, straight on (bearing 0).
    const Vec3 target(0, 0, 3);
    struct Case {
        const char* what;
        Kind kind;
        Vec3 prop;
        std::optional<float> yaw;  // the bearing of the shot, or none
    };
    const float offLine = 10.0f;  // a prop 2 m beyond the target, 10 degrees to the right
    const Vec3 tenRight(2 * std::sin(glm::radians(offLine)), 0, 3 + 2 * std::cos(glm::radians(offLine)));
    const Case cases[] = {
        {"a box straight behind the target", Kind::Box, Vec3(0, 0, 5), 0.0f},
        {"a fan a little to the right", Kind::Fan, tenRight, offLine},
        {"a pane straight behind", Kind::Pane, Vec3(0, 1, 6), 0.0f},
        {"a broken pane", Kind::BrokenPane, Vec3(0, 1, 6), std::nullopt},
        {"a box off to the side", Kind::Box, Vec3(3, 0, 4), std::nullopt},
        {"a box between the eye and the target", Kind::Box, Vec3(0, 0, 1), std::nullopt},
        {"a box too far beyond", Kind::Box, Vec3(0, 0, 3 + AutoPlayer::propShotRange + 1), std::nullopt},
        {"a box right at the target", Kind::Box, Vec3(0, 0, 3.2f), std::nullopt},
        {"a box on the floor below", Kind::Box, Vec3(0, -3, 5), std::nullopt},
        {"a box high above", Kind::Box, Vec3(0, 4, 5), std::nullopt},
    };
    for (const Case& c : cases) {
        GameObject* prop = Place(c.kind, c.prop);
        AutoPlayer* player = AutoPlayer::Install();
        const std::optional<float> yaw = player->PropShotYaw(IdentityQuat(), target, 0.0f);
        ASSERT_EQ(yaw.has_value(), c.yaw.has_value()) << c.what;
        if (yaw) {
            EXPECT_NEAR(*yaw, *c.yaw, 0.01f) << c.what;
        }
        GameObject::DestroyImmediate(prop);
        GameObject::DestroyImmediate(&player->gameObject());
    }
}

TEST_F(AutoPlayerShots, MeasuresTheLineInTheRigsOwnFrameAndTakesTheNearestProp) {
    // The rig faces +X (yaw 90); the target stands 3 m ahead of it.
    const Quat rig = EulerToQuat(Vec3(0, 90, 0));
    const Vec3 target(3, 0, 0);
    Place(Kind::Box, Vec3(7, 0, 0));
    Place(Kind::Fan, Vec3(5, 0, -2 * std::tan(glm::radians(8.0f))));  // nearer, 8 degrees to the right (world -Z)
    AutoPlayer* player = AutoPlayer::Install();
    const std::optional<float> yaw = player->PropShotYaw(rig, target, 0.0f);
    ASSERT_TRUE(yaw.has_value());
    EXPECT_NEAR(*yaw, 8.0f, 0.01f) << "the fan, nearer than the box";
    // Seen from a target far off to the left, neither line runs close enough to its bearing.
    EXPECT_FALSE(player->PropShotYaw(rig, target, -20.0f - AutoPlayer::propShotLineUp).has_value());
}

} // namespace
