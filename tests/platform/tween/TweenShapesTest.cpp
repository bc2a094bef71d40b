// Rotations in their modes, look-at, punch and shake.
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "platform/app/Random.h"

using namespace engine;
using namespace tween_test;

namespace {

// Checks tweens for which the way between start and end matters: rotations that go the short way
// or the full amount, look-at turns, and punches and shakes that must come back to where they
// began. Yaw and SameRotation reduce transforms to a heading or an angle between rotations, so
// orientations can be compared without relying on Euler triples. Punch runs one test body over a
// table of swing settings. ShakeTrack resets the engine, seeds the random numbers and returns the
// offset of every frame, so whole shakes can be compared.
class Shapes : public TweenFixture {};

// The arguments are x before z, so +Z gives 0 and +X gives 90. atan2 returns negative angles for
// headings towards -X, which Repeat360 brings into the positive range: -90 becomes 270.
float Yaw(const Transform* t) {  // heading of +Z about world up, degrees 0..360
    const Vec3 f = t->forward();
    return Repeat360(std::atan2(f.x, f.z) * Rad2Deg);
}

// Compares by the angle between the rotations in degrees, so small float errors pass while any
// visible turn fails.
bool SameRotation(const Quat& a, const Quat& b, float degrees = 0.05f) { return QuatAngle(a, b) <= degrees; }

TEST_F(Shapes, BeyondThreeSixtyTurnsTheFullAmount) {
    Transform* t = NewTransform();
    Tween::Rotate(t, {0, 720, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    float turned = 0, prev = Yaw(t);
    std::vector<float> at;
    for (int f = 1; f <= 64; ++f) {
        Frames(1);
        // Summing signed steps recovers turns that a heading alone would hide. This is unambiguous
        // as long as one frame turns less than 180 degrees; here it is 720 / 64 = 11.25.
        turned += DeltaAngle(prev, Yaw(t));
        prev = Yaw(t);
        if (f % 8 == 0) at.push_back(Yaw(t));
    }
    EXPECT_NEAR(turned, 720.0f, 0.1f);
    // Every eighth frame is stored, so at[0] belongs to frame 8 and at[2] to frame 24. At 720
    // degrees per second that is 90 and 270 degrees.
    EXPECT_NEAR(DeltaAngle(at[0], 90), 0.0f, 0.05f);   // 1/8 s
    EXPECT_NEAR(DeltaAngle(at[2], 270), 0.0f, 0.05f);  // 3/8 s
}

TEST_F(Shapes, FastTakesTheShortWayToTheSameRotation) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    Tween::Rotate(a, {0, 720, 0}, 1).SetEase(Ease::Linear);  // 720 is where it already is
    // A heading of 270 is the same as -90, so the shorter turn from 0 goes backwards through 315.
    Tween::Rotate(b, EulerToQuat({0, 270, 0}), 1).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(SameRotation(a->rotation(), IdentityQuat()));
    EXPECT_NEAR(DeltaAngle(Yaw(b), 315), 0.0f, 0.05f);  // -90 the short way: halfway is -45
    Seconds(0.5);
    EXPECT_NEAR(DeltaAngle(Yaw(b), 270), 0.0f, 0.05f);
}

TEST_F(Shapes, BeyondThreeSixtyInterpolatesFromTheCurrentAngles) {
    Transform* t = NewTransform();
    // The start must be read as 350 and not as -10. From -10 the turn to 10 would cover just 20
    // degrees and pass through 0 at the halfway point.
    t->setEulerAngles({0, 350, 0});
    Tween::Rotate(t, {0, 10, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(DeltaAngle(Yaw(t), 180), 0.0f, 0.05f);  // the long way: 350 → 10 by −340
}

TEST_F(Shapes, RelativeRotationAddsToTheCurrentAngles) {
    Transform* t = NewTransform();
    t->setEulerAngles({0, 30, 0});
    int loops = 0;
    // The end is the start plus 360, which as an orientation is the start again. The relative turn
    // must keep its full amount, since the short way would be no movement.
    Tween::Rotate(t, {0, 360, 0}, 1).SetRelative().SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] {
        ++loops;
    });
    Seconds(0.25);
    EXPECT_NEAR(DeltaAngle(Yaw(t), 120), 0.0f, 0.05f);
    // After 2.25 s the third loop is a quarter through: 30 + 90 = 120, as in the first. The jump
    // back at each restart cannot be seen because a loop is exactly one turn.
    Seconds(2.0);
    EXPECT_NEAR(DeltaAngle(Yaw(t), 120), 0.0f, 0.05f);  // a continuous spin
    EXPECT_EQ(loops, 2);
}

TEST_F(Shapes, AxisAddTurnsAboutLocalOrWorldAxes) {
    GameObject* parent = GameObject::Create("p");
    parent->transform().setEulerAngles({0, 90, 0});
    Transform* c = &GameObject::Create("c", &parent->transform())->transform();
    c->setLocalEulerAngles({0, 0, 30});
    // The start rotations are kept because the expected poses are products with them, and the
    // order of the factors is what tells the two modes apart.
    const Quat startLocal = c->localRotation();
    Tween::LocalRotate(c, {360, 0, 0}, 2, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Transform* w = NewTransform("w");
    w->setEulerAngles({20, 0, 0});
    const Quat startWorld = w->rotation();
    Tween::Rotate(w, {0, -2160, 0}, 2, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    Seconds(0.5);
    // After a quarter of the 2 s, the local turn is 360 / 4 = 90 degrees. It multiplies on the
    // right, so it turns about the object's own x axis, already tilted by the 30 degree roll.
    EXPECT_TRUE(SameRotation(c->localRotation(), startLocal * AngleAxis(90, Vectors::right)));
    // The world turn is -2160 / 4 = -540 degrees and multiplies on the left, which makes it a turn
    // about the world's up axis whatever the starting tilt.
    EXPECT_TRUE(SameRotation(w->rotation(), AngleAxis(-540, Vectors::up) * startWorld));
    // Both amounts are whole turns, one and six, so the end rotations match the starts.
    Seconds(1.5);
    EXPECT_TRUE(SameRotation(c->localRotation(), startLocal));
    EXPECT_TRUE(SameRotation(w->rotation(), startWorld));
}

TEST_F(Shapes, LookAtTurnsToFaceThePointAsItWasAtTheStart) {
    Transform* t = NewTransform();
    t->setPosition({1, 0, 1});
    Tween::LookAt(t, {1, 5, 6}, 0.5f, Vectors::up);
    Seconds(0.5);
    // From (1, 0, 1) to (1, 5, 6) the offset is (0, 5, 5): straight ahead and 45 degrees up.
    EXPECT_TRUE(Near(t->forward(), glm::normalize(Vec3(0, 5, 5)), 1e-4f));
    EXPECT_NEAR(t->right().y, 0.0f, 1e-4f);  // no roll
}

TEST_F(Shapes, LocalRotateToAQuaternionAndEuler) {
    GameObject* parent = GameObject::Create("p");
    parent->transform().setEulerAngles({0, 45, 0});
    Transform* c = &GameObject::Create("c", &parent->transform())->transform();
    Tween::LocalRotate(c, Vec3(0, 90, 0), 1).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(SameRotation(c->localRotation(), EulerToQuat({0, 45, 0})));
    // The parent's 45 degrees come on top of the child's local 45, so the world heading is 90
    // while the local rotation is just halfway.
    EXPECT_NEAR(DeltaAngle(Yaw(c), 90), 0.0f, 0.05f);
}

// ---- punch ----

struct PunchCase {
    // Number of swings to the far side of the start that a fully played punch makes, provided
    // elasticity is above zero.
    int vibrato;
    // Scales the swings to the far side: 1 leaves them at the size the decay gives, and 0 removes
    // them, so the value returns to the start without passing it.
    float elasticity;
};

class Punch : public Shapes, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(Punch, SwingsOutAndBackAndEndsAtTheStart) {
    const PunchCase c = GetParam();
    Transform* t = NewTransform();
    t->setLocalPosition({3, 0, 0});
    const Vec3 punch(0, 0, -2);
    Tween::PunchPosition(t, punch, 1, c.vibrato, c.elasticity).SetEase(Ease::Linear);
    float most = 0, least = 0;
    int crossings = 0;
    float prev = 0;
    // Quarter frames still add up to 1 s, but sample finely enough to come within 0.02 of the
    // peaks even with the quickest swings in the table.
    for (int f = 0; f < 64 * 4; ++f) {
        Frames(1, kDt / 4);
        // Projecting the offset on the punch direction gives a signed distance: positive on the
        // way out, negative beyond the start.
        const float along = glm::dot(t->localPosition() - Vec3(3, 0, 0), glm::normalize(punch));
        most = std::max(most, along);
        least = std::min(least, along);
        if (prev > 1e-4f && along < -1e-4f) ++crossings;
        // Samples close to zero leave prev alone. If one falls right on the start, the next
        // negative sample is still compared with the last clearly positive one and the crossing is
        // counted.
        if (std::fabs(along) > 1e-4f) prev = along;
        EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-5f);  // only along the punch
    }
    EXPECT_TRUE(Near(t->localPosition(), {3, 0, 0}, 0));
    EXPECT_NEAR(most, 2.0f, 0.02f);  // the first swing is the full punch
    if (c.elasticity == 0) {
        EXPECT_GE(least, -1e-5f);  // never past the start
        EXPECT_EQ(crossings, 0);
    } else {
        // Swings to the far side: the first one is half as large (one swing of
        // decay), times the elasticity.
        const float swings = 2.0f * static_cast<float>(c.vibrato);
        // One vibrato is a swing out and a swing to the far side, so 10 of them make 20 swings and
        // the first return reaches 2 × 19 / 20 = 1.9. With 4 and an elasticity of 0.5 it is 2 ×
        // 0.5 × 7 / 8 = 0.875.
        EXPECT_NEAR(least, -2.0f * c.elasticity * (swings - 1) / swings, 0.02f);
        EXPECT_EQ(crossings, c.vibrato);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Punch,
                         ::testing::Values(PunchCase{1, 1.0f}, PunchCase{10, 1.0f}, PunchCase{4, 0.5f},
                                           PunchCase{3, 0.0f}),
                         [](const ::testing::TestParamInfo<PunchCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so the elasticity is written as a whole percentage: 0.5 becomes 50.
                             return "vibrato" + std::to_string(info.param.vibrato) + "_elasticity" +
                                    std::to_string(static_cast<int>(info.param.elasticity * 100));
                         });

TEST_F(Shapes, PunchScaleAndRotationReturnToStart) {
    Transform* t = NewTransform();
    t->setLocalScale(Vec3(2));
    t->setLocalEulerAngles({10, 20, 0});
    const Quat q = t->localRotation();
    // The scale punch runs on real time and the rotation punch on game time. With the time scale
    // at 0, just the scale moves in the first part of the test.
    Tween::PunchScale(t, Vec3(0.4f), 0.125f, 1, 1).SetUpdate(true);
    Tween::PunchRotation(t, {0, 0, 30}, 0.25f, 10, 1);
    Time::setTimeScale(0);
    Seconds(0.03125);  // within the swing out (eased progress 0.4375 of the punch)
    EXPECT_GT(t->localScale().x, 2.1f);
    Time::setTimeScale(1);
    // Half a second is longer than either punch, even though the rotation starts counting only
    // now.
    Seconds(0.5);
    EXPECT_TRUE(Near(t->localScale(), Vec3(2), 0));
    EXPECT_TRUE(SameRotation(t->localRotation(), q, 1e-3f));
}

// ---- shake ----

std::vector<Vec3> ShakeTrack(uint64_t seed, float randomness = 90, bool fadeOut = true,
                             Vec3 strength = Vec3(0.1f, 0.2f, 0.3f)) {
    Engine::ResetForTests();
    // The seed has to be set after the reset and before the shake is created and run, so that the
    // random numbers it draws depend on nothing but the seed.
    Random::InitState(seed);
    Transform* t = &GameObject::Create("cam")->transform();
    t->setLocalPosition({0, 1, 0});
    Tween::ShakePosition(t, 1, strength, 10, randomness, fadeOut).SetEase(Ease::Linear);
    std::vector<Vec3> track;
    // 64 frames last exactly as long as the shake, so entry 63 is its final update. The extra
    // frame afterwards shows that nothing moves the transform once it has ended.
    for (int f = 0; f < 64; ++f) {
        Engine::Frame(kDt);
        track.push_back(t->localPosition() - Vec3(0, 1, 0));
    }
    Engine::Frame(kDt);
    track.push_back(t->localPosition() - Vec3(0, 1, 0));
    return track;
}

TEST_F(Shapes, ShakeIsRepeatableForASeedAndEndsAtTheStart) {
    // Every call resets the engine, so the three shakes run one after another from the same state
    // and do not mix.
    const auto a = ShakeTrack(42), b = ShakeTrack(42), c = ShakeTrack(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a.back(), Vec3(0));
    EXPECT_EQ(a[63], Vec3(0));  // exactly at the start when the shake ends
    float moved = 0;
    for (const Vec3& o : a) {
        // Strength is a limit for each axis on its own, not for the length of the offset.
        EXPECT_LE(std::fabs(o.x), 0.1f + 1e-5f);
        EXPECT_LE(std::fabs(o.y), 0.2f + 1e-5f);
        EXPECT_LE(std::fabs(o.z), 0.3f + 1e-5f);
        moved = std::max(moved, glm::length(o));
    }
    EXPECT_GT(moved, 0.05f);
}

TEST_F(Shapes, ShakeFadesOutAndWithoutRandomnessStaysOnOneLine) {
    const auto faded = ShakeTrack(7, 90, true, Vec3(0.2f));
    float early = 0, late = 0;
    for (size_t i = 0; i < 16; ++i) early = std::max(early, glm::length(faded[i]));
    // These are the last 16 frames of the shake. The additional entry after its end is left out.
    for (size_t i = 48; i < 64; ++i) late = std::max(late, glm::length(faded[i]));
    EXPECT_LT(late, 0.5f * early);

    const auto line = ShakeTrack(7, 0, false);
    Vec3 first(0);
    for (const Vec3& o : line) {
        // Offsets near the rest position have no reliable direction and would make the
        // normalization meaningless, so they are skipped.
        if (glm::length(o) > 1e-3f) {
            if (glm::length(first) == 0) first = glm::normalize(o);
            // The cross product of unit vectors vanishes for parallel and for opposite directions
            // alike, so swings to either side of the rest position pass.
            EXPECT_LT(glm::length(glm::cross(first, glm::normalize(o))), 1e-3f);
        }
    }
}

TEST_F(Shapes, LoopingRelativeShakeComesBackEachLoopAndDiesWithItsTransform) {
    GameObject* go = GameObject::Create("text");
    Transform* t = &go->transform();
    t->setLocalPosition({5, 5, 0});
    Tween::ShakePosition(t, 0.5f, 15, 10, 90, true).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    for (int loop = 0; loop < 4; ++loop) {
        // Half a second is one loop, so each check falls on a loop boundary, where the offset has
        // to be zero whichever way the loop was played.
        Seconds(0.5);
        EXPECT_TRUE(Near(t->localPosition(), {5, 5, 0}, 1e-4f)) << "loop " << loop;
    }
    Seconds(0.125);
    EXPECT_FALSE(Near(t->localPosition(), {5, 5, 0}, 1e-3f));
    EXPECT_EQ(Tween::Kill(t), 1);
}

TEST_F(Shapes, GenericPunchAndShakeAndRotationShake) {
    Vec3 body(1, 1, 1);
    // The getters and setters hold references to locals, which is fine because both tweens end at
    // 0.25 s, well before the locals go out of scope.
    Tween::Punch(nullptr, [&] { return body; }, [&](Vec3 v) { body = v; }, {0, 1, 0}, 0.25f, 3, 1);
    Vec3 other(0);
    Tween::Shake(nullptr, [&] { return other; }, [&](Vec3 v) { other = v; }, 0.25f, Vec3(0.005f), 200, 90, true);
    Transform* t = NewTransform();
    const Quat q = t->localRotation();
    Tween::ShakeRotation(t, 0.25f, 20.0f);
    Seconds(0.125);
    EXPECT_FALSE(Near(body, {1, 1, 1}, 1e-4f));
    EXPECT_GT(QuatAngle(t->localRotation(), q), 0.01f);
    Seconds(0.25);
    // Exact equality shows that the start values themselves are restored, and not a sum of offsets
    // that nearly cancel.
    EXPECT_EQ(body, Vec3(1, 1, 1));
    EXPECT_EQ(other, Vec3(0));
    EXPECT_TRUE(SameRotation(t->localRotation(), q, 1e-3f));
}

} // namespace
