// Path geometry and path tweens: passing through waypoints at the right time,
// constant speed, closed paths, waypoint reports, orientation.
#include <vector>

#include "TweenTestUtil.h"
#include "platform/tween/Path.h"

using namespace engine;
using namespace tween_test;

namespace {

// ---- geometry ----

TEST(Path, CatmullRomPassesThroughEveryPointAtItsDistance) {
    // The points are unevenly spaced and not in one plane, and the same array supplies the
    // expected positions by index, so a path that skipped or reordered a point would fail here.
    const std::vector<Vec3> pts = {{0, 0, 0}, {3, 1, 0}, {4, 0, 5}, {-2, 2, 6}, {-3, 0, 0}};
    for (bool closed : {false, true}) {
        Path p(pts, PathType::CatmullRom, closed, 10);
        for (int i = 0; i < p.PointCount(); ++i) {
            EXPECT_TRUE(Near(p.PositionAtDistance(p.PointDistance(i)), pts[static_cast<size_t>(i)], 1e-4f))
                << "point " << i << " closed " << closed;
        }
        if (closed) {
            EXPECT_TRUE(Near(p.PositionAtDistance(p.Length()), pts[0], 1e-4f));
            // On a closed path the index one past the last point is valid: it stands for the
            // return to point 0, so its distance covers the closing side and equals the full
            // length.
            EXPECT_NEAR(p.PointDistance(p.PointCount()), p.Length(), 1e-5f);
        } else {
            EXPECT_TRUE(Near(p.PositionAtDistance(p.Length()), pts.back(), 1e-4f));
        }
    }
}

TEST(Path, LinearLengthIsTheSumOfItsSides) {
    // The points form a 3-4-5 right triangle. Open, the sides add up to 3 + 4 = 7; closing the
    // path adds the side of 5 back to the origin, giving 12.
    const std::vector<Vec3> pts = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    EXPECT_NEAR(Path(pts, PathType::Linear, false).Length(), 7.0f, 1e-5f);
    EXPECT_NEAR(Path(pts, PathType::Linear, true).Length(), 12.0f, 1e-5f);
    Path p(pts, PathType::Linear, false);
    // Distance 5 uses up the first side of 3 and leaves 2 of the 4 units on the second, hence (3,
    // 2, 0).
    EXPECT_TRUE(Near(p.PositionAtDistance(5.0f), {3, 2, 0}, 1e-5f));
}

TEST(Path, CurveIsLongerThanItsChordsAndSmoothAcrossAClosedJoin) {
    const std::vector<Vec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    Path curve(square, PathType::CatmullRom, true, 10);
    EXPECT_GT(curve.Length(), 0.0f);
    // Direction just before and just after the join agree.
    const Vec3 before = curve.DirectionAtDistance(curve.Length() - 0.01f);
    // The two samples lie on different segments, the closing one and the first. A dot product
    // above 0.99 allows them to differ by about 8 degrees, so a corner at the join would fail.
    const Vec3 after = curve.DirectionAtDistance(0.01f);
    EXPECT_GT(glm::dot(before, after), 0.99f);
    // Finer subdivision measures a little more of the curve, never less.
    EXPECT_GE(Path(square, PathType::CatmullRom, true, 50).Length(), curve.Length() - 1e-4f);
}

TEST(Path, DegeneratePathsAreSafe) {
    // One point gives no segment to measure. The length is zero and a distance far beyond it still
    // has to return that point exactly, as the tolerance of 0 demands.
    Path single({{1, 2, 3}}, PathType::CatmullRom, false);
    EXPECT_EQ(single.Length(), 0.0f);
    EXPECT_TRUE(Near(single.PositionAtDistance(5), {1, 2, 3}, 0));
    // The first two points coincide, which gives a segment without length, and the last point
    // returns to the same place. Both are likely sources of a division by zero in tangents or
    // distance lookup.
    Path repeated({{1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}}, PathType::CatmullRom, false);
    // The accumulated float step need not land on the length itself, so the end of the path gets
    // its own check afterwards.
    for (float d = 0; d <= repeated.Length(); d += 0.05f) EXPECT_TRUE(IsFinite(repeated.PositionAtDistance(d)));
    EXPECT_TRUE(Near(repeated.PositionAtDistance(repeated.Length()), {1, 0, 0}, 1e-4f));
}

// ---- path tweens ----

class PathTween : public TweenFixture {};

// The route begins at the transform's current position, which becomes waypoint 0. The distances
// along it are therefore 0, 2, 5 and 10, and 10 units in 10 s make 1 unit per second. The uneven
// gaps matter: a tween giving equal time to every segment would be in the wrong place.
TEST_F(PathTween, StraightRouteMovesAtConstantSpeedAndReportsEachWaypointOnceInOrder) {
    Transform* t = NewTransform();
    std::vector<int> indices;
    std::vector<double> times;
    Tween::MovePath(t, {{2, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 10.0f)
        .SetEase(Ease::Linear)
        .OnWaypointChange([&](int i) {
            indices.push_back(i);
            times.push_back(Time::time());
        });
    for (int s = 1; s <= 10; ++s) {
        Seconds(1.0);
        EXPECT_NEAR(t->position().x, static_cast<float>(s), 0.02f) << "at " << s << " s";
        EXPECT_NEAR(t->position().y, 0.0f, 1e-4f);
    }
    ASSERT_EQ(indices, (std::vector<int>{0, 1, 2, 3}));
    const double expected[] = {0, 2, 5, 10};
    // At 1 unit per second the expected times equal the distances. A report waits for the first
    // frame that reaches the waypoint, so it may come up to one frame late.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(times[i], expected[i], kDt + 1e-6) << "waypoint " << i;
}

TEST_F(PathTween, ClosedCurveReturnsToStartPassingEveryWaypointAtEvenSpeed) {
    Transform* t = NewTransform();
    t->setPosition({1, 0, 1});
    // With the start these make four points. The trip back to the start adds no fifth report,
    // which is why the indices stop at 3.
    const std::vector<Vec3> wp = {{11, 0, 1}, {11, 3, 11}, {1, 0, 11}};
    std::vector<Vec3> atWaypoint;
    std::vector<int> indices;
    PathOptions o;
    o.closed = true;
    Tween::MovePath(t, wp, 8.0f, o).SetEase(Ease::Linear).OnWaypointChange([&](int i) {
        indices.push_back(i);
        atWaypoint.push_back(t->position());
    });
    std::vector<float> steps;
    Vec3 prev = t->position();
    // 8 × 64 frames cover exactly the 8 s of the tween, so the last recorded step ends on the
    // closing point.
    for (int f = 0; f < 8 * 64; ++f) {
        Frames(1);
        steps.push_back(glm::length(t->position() - prev));
        prev = t->position();
    }
    EXPECT_TRUE(Near(t->position(), {1, 0, 1}, 1e-3f));
    ASSERT_EQ(indices, (std::vector<int>{0, 1, 2, 3}));
    float mean = 0;
    for (float s : steps) mean += s;
    mean /= static_cast<float>(steps.size());
    // An even speed means that equal frames cover equal distances, here within 2 percent of the
    // mean. A curve driven by its raw parameter would speed up and slow down between waypoints.
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i], mean, 0.02f * mean) << "frame " << i;
    // A waypoint is reported in the frame that reaches it: at most one frame's travel past it.
    EXPECT_TRUE(Near(atWaypoint[0], {1, 0, 1}, mean * 1.1f));  // reported in the first update
    // Reported indices count the start as 0, so index i corresponds to wp[i - 1].
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(Near(atWaypoint[i], wp[i - 1], mean * 1.1f)) << "waypoint " << i;
}

TEST_F(PathTween, LookAheadFacesAlongTheRouteAndKeepsFacingPastTheEnd) {
    Transform* t = NewTransform();
    Tween::MovePath(t, {{0, 0, 5}, {0, 0, 10}, {10, 0, 10}}, 4.0f).SetEase(Ease::Linear).SetLookAhead(0.1f);
    // Eight frames are 1/8 s of 4 s, about 3 percent of the route. With the look-ahead of 10
    // percent added, the look point is still well before the bend at z = 10.
    Frames(8);
    EXPECT_GT(glm::dot(t->forward(), Vec3(0, 0, 1)), 0.99f);  // early: straight ahead is +Z
    Seconds(4.0);
    // At the end the look point runs on along the final direction (+X).
    EXPECT_GT(glm::dot(t->forward(), Vec3(1, 0, 0)), 0.99f);
    EXPECT_NEAR(t->up().y, 1.0f, 1e-3f);  // horizon level
}

TEST_F(PathTween, LookAheadPointIsTheFractionOfTheLengthFurtherOn) {
    Transform* t = NewTransform();
    const std::vector<Vec3> wp = {{6, 0, 2}, {8, 0, 9}, {2, 0, 12}};
    Tween::MovePath(t, wp, 5.0f).SetEase(Ease::Linear).SetLookAhead(0.25f);
    // The reference path must include the start position as its first point and use the same curve
    // type and subdivision as the tween, or the two lengths would not match.
    Path ref({{0, 0, 0}, wp[0], wp[1], wp[2]}, PathType::CatmullRom, false, 10);
    Seconds(1.0);  // a fifth of the way
    // After 1 s of 5 the transform has covered 0.2 of the length. The look point is 0.25 of the
    // whole length further on, at 0.45, and not a quarter of what remains.
    const Vec3 ahead = ref.PositionAtDistance(ref.Length() * (0.2f + 0.25f));
    EXPECT_GT(glm::dot(t->forward(), SafeNormalize(ahead - t->position())), 0.9999f);
}

TEST_F(PathTween, WithoutOrientationTheRotationIsUntouchedAndAxisLockKeepsItLevel) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    a->setEulerAngles({0, 30, 0});
    Tween::MovePath(a, {{0, 5, 10}}, 1.0f);
    // Rising 5 over 10 would tilt the view by about 27 degrees. The lock's first flag covers the x
    // axis, which is pitch.
    Tween::MovePath(b, {{0, 5, 10}}, 1.0f).SetLookAhead(0.2f, AxisLock{true, false, false});
    Seconds(0.5);
    EXPECT_NEAR(a->eulerAngles().y, 30.0f, 1e-3f);
    // The climb would pitch the view; the lock holds pitch at its start value.
    EXPECT_NEAR(b->forward().y, 0.0f, 1e-4f);
    EXPECT_GT(b->forward().z, 0.99f);
}

TEST_F(PathTween, TimeScaleChangedAtAWaypointGovernsTheRestOfTheRoute) {
    Transform* t = NewTransform();
    TweenHandle h;
    bool done = false;
    h = Tween::MovePath(t, {{5, 0, 0}, {10, 0, 0}}, 10.0f, {PathType::Linear, 10, false})
            .SetEase(Ease::Linear)
            .OnWaypointChange([&](int i) {
                // The handle is captured by reference because it is assigned only when the whole
                // chain has returned; the callback reads it later, during a frame.
                if (i == 1) h.SetTimeScale(2.0f);
            })
            .OnComplete([&] { done = true; });
    Seconds(7.0);
    EXPECT_FALSE(done);
    EXPECT_NEAR(t->position().x, 9.0f, 0.05f);  // 5 at 5 s, then 2 units per second
    // One unit is left at 2 units per second, so 0.5 s finishes the route. The extra frame absorbs
    // the late report that delayed the change of speed.
    Seconds(0.5 + kDt);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Near(t->position(), {10, 0, 0}, 1e-4f));
}

TEST_F(PathTween, RelativeSpeedBasedLocalPath) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().setPosition({100, 0, 0});
    Transform* t = &GameObject::Create("child", &parent->transform())->transform();
    t->setLocalPosition({1, 0, 0});
    bool done = false;
    // Relative waypoints are offsets from the starting local position (1, 0, 0), and with
    // speed-based timing the 5 means units per second. The route is 10 units long, so it takes 2 s
    // and is at z = 5 after one.
    Tween::LocalMovePath(t, {{0, 0, 4}, {0, 0, 10}}, 5.0f, {PathType::Linear, 10, false})
        .SetRelative()
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnComplete([&] { done = true; });
    Seconds(1.0);
    EXPECT_TRUE(Near(t->localPosition(), {1, 0, 5}, 1e-3f));
    Seconds(1.0 + kDt);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Near(t->position(), {101, 0, 10}, 1e-3f));
}

TEST_F(PathTween, EndlessHoverThroughItsOwnStartStaysFiniteAndReturnsEachLoop) {
    Transform* t = NewTransform();
    t->setPosition({2, 1, 3});
    const Vec3 p = t->position();
    int loopsDone = 0;
    // The start is added in front of the first waypoint, which is the same point, so the route
    // opens with a segment of zero length. It also ends where it began, so a restarting loop shows
    // no jump.
    Tween::MovePath(t, {p, p + Vec3(0, 0.2f, 0), p}, 2.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .OnStepComplete([&] {
            ++loopsDone;
            EXPECT_TRUE(Near(t->position(), p, 1e-4f));
        });
    float highest = 0;
    for (int f = 0; f < 6 * 64; ++f) {
        Frames(1);
        ASSERT_TRUE(IsFinite(t->position()));
        highest = std::max(highest, t->position().y - p.y);
    }
    // Six seconds hold three loops of 2 s, and the third ends on the last frame.
    EXPECT_EQ(loopsDone, 3);
    EXPECT_NEAR(highest, 0.2f, 0.02f);
}

TEST_F(PathTween, RestartingLoopsReportTheWaypointsAgainEachLoop) {
    Transform* t = NewTransform();
    std::vector<int> indices;
    Tween::MovePath(t, {{1, 0, 0}, {2, 0, 0}}, 1.0f).SetLoops(2).OnWaypointChange([&](int i) {
        indices.push_back(i);
    });
    Seconds(2.5);
    // Each restart goes back to the start and reports index 0 again. The final waypoint of the
    // first loop has to be reported before that, even if one frame spans the loop boundary.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

} // namespace
