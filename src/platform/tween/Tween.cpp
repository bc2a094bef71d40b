/*
 * Creates tweens and carries out the calls made on their handles. A creation function wraps its
 * values in a plugin and gives it to the shared Core, whose result becomes the handle. The
 * plugin's Capture records the start and the change, and Apply writes values worked out from that
 * record, so Capture has to run before Apply. Handle methods look the tween up by id on each call
 * and do nothing, or return zero or false, when it isn't found. Calls by target or id select
 * tweens through Core's ForRoots.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenInternal.h"

namespace engine {

using tween_detail::Core;
using tween_detail::Plugin;
using tween_detail::TweenData;

namespace {

Core& C() { return Core::Get(); }

// ---- value types ----

template <class T> constexpr int Dims();
// The number of components lets SetFrom reject a start value of another type. The general template
// has no body, so a new value type needs its own specialization here and in FromVec4.
template <> constexpr int Dims<float>() { return 1; }
template <> constexpr int Dims<Vec2>() { return 2; }
template <> constexpr int Dims<Vec3>() { return 3; }
template <> constexpr int Dims<Vec4>() { return 4; }

// Start values of every type travel as a Vec4 through the plugin interface; this keeps the leading
// components and drops the padding.
template <class T> T FromVec4(const Vec4& v);
template <> float FromVec4<float>(const Vec4& v) { return v.x; }
template <> Vec2 FromVec4<Vec2>(const Vec4& v) { return Vec2(v); }
template <> Vec3 FromVec4<Vec3>(const Vec4& v) { return Vec3(v); }
template <> Vec4 FromVec4<Vec4>(const Vec4& v) { return v; }

// A plain float picks this overload over the template below, whose glm::length is meant for
// vectors.
float Magnitude(float v) { return std::fabs(v); }
template <class V> float Magnitude(const V& v) { return glm::length(v); }

// ---- what a value tween reads and writes ----

template <class T>
struct FunctionAccess {
    std::function<T()> get;
    std::function<void(T)> set;
    bool Alive() const { return true; }  // the tween's target says whether the value still exists
    // Without a getter the value starts at zero, and without a setter writes are dropped, so an
    // empty function never gets called.
    T Get() const { return get ? get() : T(0); }
    void Set(const T& v) const {
        if (set) set(v);
    }
};

enum class Channel { Position, LocalPosition, LocalScale };

Vec3 ReadChannel(const Transform& t, Channel ch) {
    switch (ch) {
    case Channel::Position: return t.position();
    case Channel::LocalPosition: return t.localPosition();
    case Channel::LocalScale: return t.localScale();
    }
    return Vec3(0);
}

void WriteChannel(Transform& t, Channel ch, const Vec3& v) {
    switch (ch) {
    case Channel::Position: t.setPosition(v); break;
    case Channel::LocalPosition: t.setLocalPosition(v); break;
    case Channel::LocalScale: t.setLocalScale(v); break;
    }
}

// Get and Set dereference the transform unchecked, so Alive must be true first; ValuePlugin tests
// it before each use.
struct TransformAccess {
    Ref<Transform> t;
    Channel ch;
    bool Alive() const { return t.Get() != nullptr; }
    Vec3 Get() const { return ReadChannel(*t.Get(), ch); }
    void Set(const Vec3& v) const { WriteChannel(*t.Get(), ch, v); }
};

struct TransformAxisAccess {
    Ref<Transform> t;
    Channel ch;
    int axis;
    bool Alive() const { return t.Get() != nullptr; }
    float Get() const { return ReadChannel(*t.Get(), ch)[axis]; }
    void Set(float v) const {
        Transform& tr = *t.Get();
        // The whole vector is read afresh on every write, so only one axis changes and tweens on
        // the other axes can run at the same time.
        Vec3 p = ReadChannel(tr, ch);
        p[axis] = v;
        WriteChannel(tr, ch, p);
    }
};

// start + change × (k + e), for floats and vectors.
template <class T, class Access>
class ValuePlugin final : public Plugin {
public:
    ValuePlugin(Access a, const T& end) : access(std::move(a)), endParam(end) {}

    // Runs again whenever the start has to be taken anew. A start given by SetFrom is kept,
    // otherwise the current value is read. With start 2 and end parameter 5 the change is 3 for an
    // absolute tween and 5 for a relative one, which ends at 7.
    bool Capture(TweenData& tw) override {
        if (!access.Alive()) return false;
        if (!hasFrom) start = access.Get();
        change = (tw.relative ? start + endParam : endParam) - start;
        return true;
    }
    bool Apply(TweenData&, float e, int k) override {
        if (!access.Alive()) return false;
        // k adds whole changes on top of the eased one: from 2 to 5 with k = 1 and e = 0.5 this
        // writes 2 + 3 × 1.5 = 6.5. An e outside 0..1 passes through, so overshooting curves
        // really overshoot.
        access.Set(start + change * (static_cast<float>(k) + e));
        return true;
    }
    // The qualified name is needed because this member hides the free functions of the same name.
    float Magnitude() const override { return ::engine::Magnitude(change); }
    // The start is written to the target at once, so the object doesn't show its old value until
    // the first Apply. The change isn't recomputed here; Capture does that. A wrong component
    // count returns false and leaves everything as it was.
    bool SetFrom(const Vec4& v, int n) override {
        if (n != Dims<T>()) return false;
        start = FromVec4<T>(v);
        hasFrom = true;
        if (access.Alive()) access.Set(start);
        return true;
    }

private:
    Access access;
    T endParam;
    T start{};
    T change{};
    bool hasFrom = false;
};

// ---- rotations ----

struct RotationAccess {
    Ref<Transform> t;
    bool local;
    Quat Get() const { return local ? t.Get()->localRotation() : t.Get()->rotation(); }
    void Set(const Quat& q) const {
        if (local) t.Get()->setLocalRotation(q);
        else t.Get()->setRotation(q);
    }
};

// Turns a transform in one of four styles that Capture picks from the kind and mode: a slerp
// between two rotations, a sum of Euler angles, or a turn about a fixed axis applied on the world
// or the local side. The choice matters because a slerp takes the short way round, while the other
// styles can pass a full turn.
class RotationPlugin final : public Plugin {
public:
    enum class Kind { Quaternion, Euler, LookAt };

    RotationPlugin(RotationAccess a, Kind k, RotateMode m) : access(std::move(a)), kind(k), mode(m) {}
    // Which of these inputs counts depends on the kind: endQ for Quaternion, euler for Euler and
    // LookAt, up for LookAt alone. They are filled in after construction and have to be set before
    // Capture.
    Quat endQ{1, 0, 0, 0};
    Vec3 euler{0};  // angles, or the look-at point
    Vec3 up{Vectors::up};

    bool Capture(TweenData& tw) override {
        Transform* tr = access.t.Get();
        if (!tr) return false;
        start = access.Get();
        // Style and end are set back first, so a second Capture inherits nothing from an earlier
        // one, and a case that sets no end leaves the rotation where it is.
        end = start;
        style = Style::Slerp;
        switch (kind) {
        // The relative rotation is multiplied on the right, so it turns about the object's own
        // axes as they stand at the start.
        case Kind::Quaternion: end = tw.relative ? start * endQ : endQ; break;
        case Kind::LookAt: {
            const Vec3 dir = euler - tr->position();
            // A point at the transform's own position gives no direction; end then stays equal to
            // start.
            if (glm::length(dir) > 1e-6f) {
                Quat world = LookRotation(dir, up);
                // LookRotation gives a world rotation, so it is brought into the parent's space
                // when the tween writes the local one.
                end = access.local && tr->parent() ? glm::inverse(tr->parent()->rotation()) * world : world;
            }
            break;
        }
        case Kind::Euler:
            switch (mode) {
            case RotateMode::Fast:
                // A relative turn adds angles and so may exceed a full turn. An absolute one
                // becomes a quaternion, where 370 degrees is the same as 10, and is reached the
                // short way.
                if (tw.relative) {
                    style = Style::Angles;
                    startAngles = QuatToEuler(start);
                    changeAngles = euler;
                } else {
                    end = EulerToQuat(euler);
                }
                break;
            case RotateMode::FastBeyond360:
                style = Style::Angles;
                startAngles = QuatToEuler(start);
                // Angles are subtracted as plain numbers, so a start of 10 and a target of 370
                // give a change of 360 and a whole turn is made.
                changeAngles = tw.relative ? euler : euler - startAngles;
                break;
            case RotateMode::WorldAxisAdd:
            case RotateMode::LocalAxisAdd:
                style = mode == RotateMode::WorldAxisAdd ? Style::WorldAdd : Style::LocalAdd;
                // The vector is read as one turn, its length the angle in degrees and its
                // direction the axis: (0, 90, 0) is 90 degrees about y. For a near-zero vector any
                // axis would do, and up avoids dividing by zero.
                angle = glm::length(euler);
                axis = angle > 1e-6f ? euler / angle : Vectors::up;
                break;
            }
            break;
        }
        if (style == Style::Slerp) {
            // A quaternion and its negative are the same rotation, but only the one with a
            // non-negative dot product lies on the short arc. delta is the step from start to end,
            // and it has to be taken after the sign is settled.
            if (glm::dot(start, end) < 0) end = -end;  // the short way round
            delta = glm::normalize(end * glm::inverse(start));
        }
        return true;
    }

    // Three styles scale their change by k + e, so further repetitions simply continue the turn.
    // The slerp eases by e alone and adds the repetitions afterwards.
    bool Apply(TweenData&, float e, int k) override {
        if (!access.t.Get()) return false;
        const float f = static_cast<float>(k) + e;
        Quat q;
        switch (style) {
        case Style::Angles: q = EulerToQuat(startAngles + changeAngles * f); break;
        case Style::WorldAdd: q = glm::angleAxis(angle * f * Deg2Rad, axis) * start; break;
        case Style::LocalAdd: q = start * glm::angleAxis(angle * f * Deg2Rad, axis); break;
        case Style::Slerp:
        default:
            q = glm::normalize(glm::slerp(start, end, e));
            // Each pass adds one full start-to-end step on the left, the side on which delta was
            // defined. For a 90 degree turn with k = 2 and e = 0.5 the result is 45 + 180 = 225
            // degrees from the start.
            for (int i = 0; i < k; ++i) q = delta * q;
            break;
        }
        access.Set(glm::normalize(q));
        return true;
    }

    // Meaningful only after Capture, which fixes the style and the values measured here. The angle
    // styles give degrees; for Angles it is the length of the vector of three angle changes, not
    // the angle between the two rotations.
    float Magnitude() const override {
        switch (style) {
        case Style::Angles: return glm::length(changeAngles);
        case Style::WorldAdd:
        case Style::LocalAdd: return angle;
        case Style::Slerp: return QuatAngle(start, end);
        }
        return 0;
    }

private:
    enum class Style { Slerp, Angles, WorldAdd, LocalAdd };
    RotationAccess access;
    Kind kind;
    RotateMode mode;
    Style style = Style::Slerp;
    Quat start{1, 0, 0, 0}, end{1, 0, 0, 0}, delta{1, 0, 0, 0};
    Vec3 startAngles{0}, changeAngles{0}, axis{0, 1, 0};
    float angle = 0;
};

// ---- paths ----

class PathPlugin final : public Plugin {
public:
    enum class Orient { None, Ahead, Point };

    PathPlugin(Ref<Transform> t, bool local, std::vector<Vec3> pts, PathOptions o)
        : target(std::move(t)), localSpace(local), waypoints(std::move(pts)), options(o) {}

    Orient orient = Orient::None;
    float lookAhead = 0;
    Vec3 lookPoint{0};
    Vec3 up{Vectors::up};
    AxisLock lock;

    // The position at capture becomes point 0 and the given waypoints follow it, so waypoint
    // indices reported later are one higher than the position in the caller's list. Relative
    // waypoints are all offsets from the start, not from one another.
    bool Capture(TweenData& tw) override {
        Transform* tr = target.Get();
        if (!tr) return false;
        const Vec3 start = localSpace ? tr->localPosition() : tr->position();
        std::vector<Vec3> pts;
        pts.reserve(waypoints.size() + 1);
        pts.push_back(start);
        for (const Vec3& w : waypoints) pts.push_back(tw.relative ? start + w : w);
        // How far a repetition moves the whole path. It has to be read before pts is moved into
        // the path, and a closed path ends where it began, so its increment is zero.
        increment = options.closed ? Vec3(0) : pts.back() - pts.front();
        path = Path(std::move(pts), options.type, options.closed, options.subdivisions);
        startAngles = QuatToEuler(localSpace ? tr->localRotation() : tr->rotation());
        // A value below zero makes point 0, at distance 0, count as newly reached in the first
        // Apply.
        lastDistance = -1;
        return true;
    }

    bool Apply(TweenData& tw, float e, int k) override {
        Transform* tr = target.Get();
        if (!tr) return false;
        const float len = path.Length();
        // On an open path an overshooting ease is held at the ends. A closed path takes the raw
        // distance and PositionAtDistance wraps it.
        const float d = options.closed ? e * len : std::clamp(e, 0.0f, 1.0f) * len;
        const Vec3 offset = increment * static_cast<float>(k);
        const Vec3 pos = path.PositionAtDistance(d) + offset;
        if (localSpace) tr->setLocalPosition(pos);
        else tr->setPosition(pos);
        Orientate(*tr, pos, d, offset);

        // Waypoints passed since the last update, in the order of travel.
        const float dc = std::clamp(d, 0.0f, len);
        const float prev = lastDistance;
        // The new distance is stored before any callback fires, so the record is already up to
        // date whatever a callback does.
        lastDistance = dc;
        const int n = path.PointCount();
        // The interval leaves out the old distance and includes the new one, so a waypoint isn't
        // fired twice by consecutive updates. Going from 2 to 5 with points at 2, 4 and 5 fires 4
        // and 5; coming back from 5 to 2 fires 4 and then 2.
        if (dc >= prev) {
            for (int i = 0; i < n; ++i) {
                const float wd = path.PointDistance(i);
                // A false from FireWaypoint ends the walk at once, and the function returns
                // without touching the plugin or the tween again.
                if (prev < wd && wd <= dc && !C().FireWaypoint(tw, i)) return true;
            }
        } else {
            for (int i = n - 1; i >= 0; --i) {
                const float wd = path.PointDistance(i);
                if (dc <= wd && wd < prev && !C().FireWaypoint(tw, i)) return true;
            }
        }
        return true;
    }

    float Magnitude() const override { return path.Length(); }
    void BeginLoop() override { lastDistance = -1; }

private:
    // Finds a direction to face in the same space as pos, then turns it into a rotation. It runs
    // after the move, and pos already contains the repetition offset, so points read from the path
    // need that offset too, while plain directions don't.
    void Orientate(Transform& tr, const Vec3& pos, float d, const Vec3& offset) {
        if (orient == Orient::None) return;
        Vec3 dir(0);
        const float len = path.Length();
        if (orient == Orient::Point) {
            Vec3 p = lookPoint;
            // The look-at point is given in world space, while pos is in the parent's space for a
            // local tween.
            if (localSpace && tr.parent()) p = tr.parent()->InverseTransformPoint(p);
            dir = p - pos;
        } else {
            // lookAhead is a fraction of the whole length: 0.1 on a path of length 20 looks 2
            // units ahead. With none, the direction of travel is used.
            const float ahead = lookAhead * len;
            if (ahead <= 1e-6f) {
                dir = path.DirectionAtDistance(d);
            } else {
                Vec3 lp;
                if (options.closed || d + ahead <= len) {
                    lp = path.PositionAtDistance(d + ahead);
                } else {
                    // Past the end of an open path the target point carries on in a straight line
                    // along the final direction, so the facing doesn't collapse as the object
                    // nears the end. At distance 19 of 20, looking 2 ahead, the point lies 1 unit
                    // beyond the last waypoint.
                    lp = path.PositionAtDistance(len) + path.DirectionAtDistance(len) * (d + ahead - len);
                }
                dir = lp + offset - pos;
            }
        }
        if (glm::length(dir) < 1e-5f) return;  // nowhere to look: keep the last rotation
        Quat q = LookRotation(dir, up);
        // A locked axis keeps the Euler angle it had at capture. The detour through Euler angles
        // is made only when something is locked.
        if (lock.x || lock.y || lock.z) {
            Vec3 a = QuatToEuler(q);
            if (lock.x) a.x = startAngles.x;
            if (lock.y) a.y = startAngles.y;
            if (lock.z) a.z = startAngles.z;
            q = EulerToQuat(a);
        }
        if (localSpace) tr.setLocalRotation(q);
        else tr.setRotation(q);
    }

    Ref<Transform> target;
    bool localSpace;
    std::vector<Vec3> waypoints;
    PathOptions options;
    Path path;
    Vec3 increment{0};
    Vec3 startAngles{0};
    float lastDistance = -1;
};

// ---- punch and shake: an offset around the start value ----

enum class OffsetChannel { LocalPosition, LocalRotation, LocalScale, Function };

// Holds a base value taken at capture and writes base plus offset. Offsets are never added to the
// current value, so they don't pile up from frame to frame, and an offset of zero puts the base
// back. The default channel, Function, goes through get and set and ignores the transform.
struct OffsetTarget {
    Ref<Transform> t;
    OffsetChannel ch = OffsetChannel::Function;
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    Vec3 baseV{0};
    Quat baseQ{1, 0, 0, 0};

    bool Capture() {
        if (ch == OffsetChannel::Function) {
            baseV = get ? get() : Vec3(0);
            return true;
        }
        Transform* tr = t.Get();
        if (!tr) return false;
        if (ch == OffsetChannel::LocalPosition) baseV = tr->localPosition();
        else if (ch == OffsetChannel::LocalScale) baseV = tr->localScale();
        else baseQ = tr->localRotation();
        return true;
    }
    bool Apply(const Vec3& off) {
        if (ch == OffsetChannel::Function) {
            if (set) set(baseV + off);
            return true;
        }
        Transform* tr = t.Get();
        if (!tr) return false;
        if (ch == OffsetChannel::LocalPosition) tr->setLocalPosition(baseV + off);
        else if (ch == OffsetChannel::LocalScale) tr->setLocalScale(baseV + off);
        else tr->setLocalRotation(baseQ * EulerToQuat(off));
        return true;
    }
};

// Swings a value out along the punch vector and back, each swing smaller than the last. One
// vibration is two half-sine swings, the first along the vector and the second against it, scaled
// by elasticity. With elasticity 0 the return swings stand still at the base.
class PunchPlugin final : public Plugin {
public:
    PunchPlugin(OffsetTarget t, const Vec3& p, int vibrato, float elasticity)
        : target(std::move(t)), punch(p), swings(2 * std::max(1, vibrato)),
          elastic(std::clamp(elasticity, 0.0f, 1.0f)) {}

    bool Capture(TweenData&) override { return target.Capture(); }
    // With vibrato 2 there are 4 swings of size 1, 0.75, 0.5 and 0.25. At e = 0.375, x is 1.5, so
    // swing 1 is at its peak and the weight is -0.75 times the elasticity. The repetition count is
    // ignored, since a punch ends where it began.
    bool Apply(TweenData&, float e, int) override {
        const float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(swings);
        const int j = std::min(swings - 1, static_cast<int>(x));
        const float s = x - static_cast<float>(j);
        const float size = static_cast<float>(swings - j) / static_cast<float>(swings);
        const float side = (j % 2 == 0) ? 1.0f : -elastic;
        // Beyond the end the weight is set to 0 outright, because the sine of the rounded pi is
        // not exactly 0 and would leave the target slightly off its base.
        const float w = e >= 1.0f ? 0.0f : size * side * std::sin(s * 3.14159265358979f);
        return target.Apply(punch * w);
    }
    float Magnitude() const override { return glm::length(punch); }

private:
    OffsetTarget target;
    Vec3 punch;
    int swings;
    float elastic;
};

// Moves a value through random offsets joined by straight lines. The offsets are drawn once in the
// constructor, so a restarted or repeated shake follows the same track. The first and last are
// zero, which makes it start from and return to the base value.
class ShakePlugin final : public Plugin {
public:
    ShakePlugin(OffsetTarget t, const Vec3& strength, int vibrato, float randomness, bool fadeOut)
        : target(std::move(t)) {
        const int n = std::max(1, vibrato);
        randomness = std::clamp(randomness, 0.0f, 180.0f);
        // One key for each vibration plus the zero at either end.
        keys.reserve(static_cast<size_t>(n) + 2);
        keys.push_back(Vec3(0));
        Vec3 dir = Random::onUnitSphere();
        for (int i = 1; i <= n; ++i) {
            if (i > 1) {
                // Back the other way, turned by up to `randomness` degrees.
                Vec3 axis(0);
                while (glm::length(axis) < 1e-3f) axis = glm::cross(dir, Random::onUnitSphere());
                // The axis is perpendicular to dir, and a cross product too short to normalize is
                // drawn again above. With randomness 0 the turn is 0 and the shake runs back and
                // forth along one line.
                const float turn = Random::Range(-randomness, randomness);
                dir = glm::normalize(glm::angleAxis(turn * Deg2Rad, glm::normalize(axis)) * -dir);
            }
            // With 4 vibrations and fade-out the sizes are 1, 0.75, 0.5 and 0.25; the last is not
            // zero, and the closing key brings the value home.
            const float env = fadeOut ? static_cast<float>(n - i + 1) / static_cast<float>(n) : 1.0f;
            // The product is taken component by component, so a strength of 0 on an axis keeps
            // that axis still.
            keys.push_back(dir * strength * env);
        }
        keys.push_back(Vec3(0));
    }

    bool Capture(TweenData&) override { return target.Capture(); }
    // Four vibrations make 6 keys and 5 pieces, so e = 0.5 gives x = 2.5, halfway between keys 2
    // and 3. The cap on j keeps keys[i + 1] inside the list at e = 1.
    bool Apply(TweenData&, float e, int) override {
        const int pieces = static_cast<int>(keys.size()) - 1;
        const float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(pieces);
        const int j = std::min(pieces - 1, static_cast<int>(x));
        const float s = x - static_cast<float>(j);
        const size_t i = static_cast<size_t>(j);
        return target.Apply(keys[i] + (keys[i + 1] - keys[i]) * s);
    }

private:
    OffsetTarget target;
    std::vector<Vec3> keys;  // offsets at equal steps of time, 0 at both ends
};

// A tween with nothing to change: timers.
class NullPlugin final : public Plugin {
public:
    bool Capture(TweenData&) override { return true; }
    bool Apply(TweenData&, float, int) override { return true; }
};

// ---- creation ----

TweenHandle Make(std::unique_ptr<Plugin> p, float duration, const Object* target) {
    return TweenHandle(C().Create(std::move(p), duration, target));
}

// A null transform is logged under the caller's name, and the transform builders below then return
// a default handle without creating a tween.
bool Check(const Transform* t, const char* what) {
    if (t) return true;
    FLICK_LOG("tween: " << what << " without a transform");
    return false;
}

TweenHandle MakeVec3(Transform* t, Channel ch, const Vec3& end, float duration, const char* what) {
    if (!Check(t, what)) return {};
    return Make(std::make_unique<ValuePlugin<Vec3, TransformAccess>>(TransformAccess{Ref<Transform>(t), ch}, end),
                duration, t);
}

TweenHandle MakeAxis(Transform* t, Channel ch, int axis, float end, float duration, const char* what) {
    if (!Check(t, what)) return {};
    return Make(std::make_unique<ValuePlugin<float, TransformAxisAccess>>(
                    TransformAxisAccess{Ref<Transform>(t), ch, axis}, end),
                duration, t);
}

// The target isn't passed to the getter or setter; it is given only to Core as the tween's target.
// An object that the two functions use should therefore be the one named here.
template <class T>
TweenHandle MakeFunction(Object* target, std::function<T()> g, std::function<void(T)> s, const T& end, float d) {
    return Make(std::make_unique<ValuePlugin<T, FunctionAccess<T>>>(FunctionAccess<T>{std::move(g), std::move(s)}, end),
                d, target);
}

// v holds Euler angles or the point to look at, depending on the kind. Values the chosen kind
// doesn't read are filled with placeholders by the callers.
TweenHandle MakeRotation(Transform* t, bool local, RotationPlugin::Kind kind, RotateMode mode, const Quat& q,
                         const Vec3& v, const Vec3& up, float duration) {
    if (!Check(t, "rotation")) return {};
    auto p = std::make_unique<RotationPlugin>(RotationAccess{Ref<Transform>(t), local}, kind, mode);
    p->endQ = q;
    p->euler = v;
    p->up = up;
    return Make(std::move(p), duration, t);
}

OffsetTarget TransformOffset(Transform* t, OffsetChannel ch) {
    OffsetTarget o;
    o.t = Ref<Transform>(t);
    o.ch = ch;
    return o;
}

TweenHandle MakePunch(Transform* t, OffsetChannel ch, const Vec3& punch, float d, int vibrato, float elasticity) {
    if (!Check(t, "punch")) return {};
    return Make(std::make_unique<PunchPlugin>(TransformOffset(t, ch), punch, vibrato, elasticity), d, t);
}

TweenHandle MakeShake(Transform* t, OffsetChannel ch, float d, const Vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (!Check(t, "shake")) return {};
    return Make(std::make_unique<ShakePlugin>(TransformOffset(t, ch), strength, vibrato, randomness, fadeOut), d, t);
}

TweenHandle MakePath(Transform* t, bool local, std::vector<Vec3> waypoints, float duration, PathOptions options) {
    if (!Check(t, "path")) return {};
    // The tween is still made. Its path then has only the starting point and length 0, so the
    // object stays in place for the duration.
    if (waypoints.empty()) FLICK_LOG("tween: path without waypoints");
    return Make(std::make_unique<PathPlugin>(Ref<Transform>(t), local, std::move(waypoints), options), duration, t);
}

// An empty function becomes a null callback, so it reads as not set. The function is held by a
// shared pointer, so a copy of the pointer keeps it alive even if the tween's slot is replaced
// meanwhile.
tween_detail::Callback Wrap(std::function<void()> fn) {
    if (!fn) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(fn));
}

} // namespace

// ---- Tween: creation ----

TweenHandle Tween::To(Object* target, std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return MakeFunction<float>(target, std::move(g), std::move(s), end, d);
}
TweenHandle Tween::To(Object* target, std::function<Vec2()> g, std::function<void(Vec2)> s, const Vec2& end,
                      float d) {
    return MakeFunction<Vec2>(target, std::move(g), std::move(s), end, d);
}
TweenHandle Tween::To(Object* target, std::function<Vec3()> g, std::function<void(Vec3)> s, const Vec3& end,
                      float d) {
    return MakeFunction<Vec3>(target, std::move(g), std::move(s), end, d);
}
TweenHandle Tween::To(Object* target, std::function<Vec4()> g, std::function<void(Vec4)> s, const Vec4& end,
                      float d) {
    return MakeFunction<Vec4>(target, std::move(g), std::move(s), end, d);
}

TweenHandle Tween::Punch(Object* target, std::function<Vec3()> g, std::function<void(Vec3)> s, const Vec3& punch,
                         float d, int vibrato, float elasticity) {
    // The channel is left at Function, so only the two functions are used and no transform is
    // needed.
    OffsetTarget o;
    o.get = std::move(g);
    o.set = std::move(s);
    return Make(std::make_unique<PunchPlugin>(std::move(o), punch, vibrato, elasticity), d, target);
}

TweenHandle Tween::Shake(Object* target, std::function<Vec3()> g, std::function<void(Vec3)> s, float d,
                         const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    OffsetTarget o;
    o.get = std::move(g);
    o.set = std::move(s);
    return Make(std::make_unique<ShakePlugin>(std::move(o), strength, vibrato, randomness, fadeOut), d, target);
}

TweenHandle Tween::Move(Transform* t, const Vec3& p, float d) { return MakeVec3(t, Channel::Position, p, d, "Move"); }
TweenHandle Tween::MoveX(Transform* t, float v, float d) { return MakeAxis(t, Channel::Position, 0, v, d, "MoveX"); }
TweenHandle Tween::MoveY(Transform* t, float v, float d) { return MakeAxis(t, Channel::Position, 1, v, d, "MoveY"); }
TweenHandle Tween::MoveZ(Transform* t, float v, float d) { return MakeAxis(t, Channel::Position, 2, v, d, "MoveZ"); }
TweenHandle Tween::LocalMove(Transform* t, const Vec3& p, float d) {
    return MakeVec3(t, Channel::LocalPosition, p, d, "LocalMove");
}
TweenHandle Tween::LocalMoveX(Transform* t, float v, float d) {
    return MakeAxis(t, Channel::LocalPosition, 0, v, d, "LocalMoveX");
}
TweenHandle Tween::LocalMoveY(Transform* t, float v, float d) {
    return MakeAxis(t, Channel::LocalPosition, 1, v, d, "LocalMoveY");
}
TweenHandle Tween::LocalMoveZ(Transform* t, float v, float d) {
    return MakeAxis(t, Channel::LocalPosition, 2, v, d, "LocalMoveZ");
}
TweenHandle Tween::Scale(Transform* t, const Vec3& s, float d) { return MakeVec3(t, Channel::LocalScale, s, d, "Scale"); }
TweenHandle Tween::Scale(Transform* t, float s, float d) { return MakeVec3(t, Channel::LocalScale, Vec3(s), d, "Scale"); }
TweenHandle Tween::ScaleX(Transform* t, float v, float d) { return MakeAxis(t, Channel::LocalScale, 0, v, d, "ScaleX"); }
TweenHandle Tween::ScaleY(Transform* t, float v, float d) { return MakeAxis(t, Channel::LocalScale, 1, v, d, "ScaleY"); }
TweenHandle Tween::ScaleZ(Transform* t, float v, float d) { return MakeAxis(t, Channel::LocalScale, 2, v, d, "ScaleZ"); }

TweenHandle Tween::Rotate(Transform* t, const Quat& q, float d) {
    return MakeRotation(t, false, RotationPlugin::Kind::Quaternion, RotateMode::Fast, q, Vec3(0), Vectors::up, d);
}
TweenHandle Tween::Rotate(Transform* t, const Vec3& e, float d, RotateMode mode) {
    return MakeRotation(t, false, RotationPlugin::Kind::Euler, mode, IdentityQuat(), e, Vectors::up, d);
}
TweenHandle Tween::LocalRotate(Transform* t, const Quat& q, float d) {
    return MakeRotation(t, true, RotationPlugin::Kind::Quaternion, RotateMode::Fast, q, Vec3(0), Vectors::up, d);
}
TweenHandle Tween::LocalRotate(Transform* t, const Vec3& e, float d, RotateMode mode) {
    return MakeRotation(t, true, RotationPlugin::Kind::Euler, mode, IdentityQuat(), e, Vectors::up, d);
}
TweenHandle Tween::LookAt(Transform* t, const Vec3& point, float d, const Vec3& up) {
    // The point travels in the parameter that otherwise carries Euler angles, and the mode has no
    // effect for this kind.
    return MakeRotation(t, false, RotationPlugin::Kind::LookAt, RotateMode::Fast, IdentityQuat(), point, up, d);
}

TweenHandle Tween::MovePath(Transform* t, std::vector<Vec3> w, float d, PathOptions o) {
    return MakePath(t, false, std::move(w), d, o);
}
TweenHandle Tween::LocalMovePath(Transform* t, std::vector<Vec3> w, float d, PathOptions o) {
    return MakePath(t, true, std::move(w), d, o);
}

TweenHandle Tween::PunchPosition(Transform* t, const Vec3& p, float d, int v, float e) {
    return MakePunch(t, OffsetChannel::LocalPosition, p, d, v, e);
}
TweenHandle Tween::PunchRotation(Transform* t, const Vec3& p, float d, int v, float e) {
    return MakePunch(t, OffsetChannel::LocalRotation, p, d, v, e);
}
TweenHandle Tween::PunchScale(Transform* t, const Vec3& p, float d, int v, float e) {
    return MakePunch(t, OffsetChannel::LocalScale, p, d, v, e);
}
TweenHandle Tween::ShakePosition(Transform* t, float d, const Vec3& s, int v, float r, bool f) {
    return MakeShake(t, OffsetChannel::LocalPosition, d, s, v, r, f);
}
// A single strength applies equally to all three axes.
TweenHandle Tween::ShakePosition(Transform* t, float d, float s, int v, float r, bool f) {
    return MakeShake(t, OffsetChannel::LocalPosition, d, Vec3(s), v, r, f);
}
TweenHandle Tween::ShakeRotation(Transform* t, float d, const Vec3& s, int v, float r, bool f) {
    return MakeShake(t, OffsetChannel::LocalRotation, d, s, v, r, f);
}
TweenHandle Tween::ShakeRotation(Transform* t, float d, float s, int v, float r, bool f) {
    return MakeShake(t, OffsetChannel::LocalRotation, d, Vec3(s), v, r, f);
}
TweenHandle Tween::ShakeScale(Transform* t, float d, const Vec3& s, int v, float r, bool f) {
    return MakeShake(t, OffsetChannel::LocalScale, d, s, v, r, f);
}
TweenHandle Tween::ShakeScale(Transform* t, float d, float s, int v, float r, bool f) {
    return MakeShake(t, OffsetChannel::LocalScale, d, Vec3(s), v, r, f);
}

Sequence Tween::NewSequence() { return Sequence(C().CreateSequence()); }

// A timer is a tween of length 0 that changes nothing and whose delay is the waiting time. It has
// no target, so calls that select by target don't reach it unless SetTarget is used; keep the
// handle or set an id to cancel it.
TweenHandle Tween::DelayedCall(float delay, std::function<void()> fn) {
    TweenHandle h = Make(std::make_unique<NullPlugin>(), 0, nullptr);
    h.SetDelay(delay).OnComplete(std::move(fn));
    return h;
}

// ---- Tween: by target, id, all ----

namespace {

// Tweens are matched by the identity of the target's life token, not by the object's address. A
// null target returns 0 instead of matching the tweens that have none.
int ForTarget(const Object* target, const std::function<void(TweenData&)>& act) {
    if (!target) return 0;
    const LifeToken* key = target->Life().get();
    return C().ForRoots([key](const TweenData& tw) { return tw.target.get() == key; }, act);
}

// Complete may already have killed the tween, so alive is tested again before Kill; otherwise it
// could be killed twice.
void KillTween(TweenData& tw, bool complete) {
    if (complete) C().Complete(tw);
    if (tw.alive) C().Kill(tw, true);
}

auto Always = [](const TweenData&) { return true; };

} // namespace

int Tween::Kill(const Object* target, bool complete) {
    return ForTarget(target, [complete](TweenData& tw) { KillTween(tw, complete); });
}
int Tween::Pause(const Object* target) {
    return ForTarget(target, [](TweenData& tw) { tw.playing = false; });
}
int Tween::Play(const Object* target) {
    return ForTarget(target, [](TweenData& tw) { tw.playing = true; });
}
int Tween::Complete(const Object* target) {
    return ForTarget(target, [](TweenData& tw) { C().Complete(tw); });
}
int Tween::Restart(const Object* target) {
    return ForTarget(target, [](TweenData& tw) { C().Restart(tw, true, true); });
}
// The same call as Restart apart from the last argument, which is false here; both include the
// delay.
int Tween::Rewind(const Object* target) {
    return ForTarget(target, [](TweenData& tw) { C().Restart(tw, true, false); });
}
int Tween::KillById(int id, bool complete) {
    // A separate flag tells whether an id was set, so every integer, 0 included, can serve as one.
    return C().ForRoots([id](const TweenData& tw) { return tw.hasIntId && tw.intId == id; },
                        [complete](TweenData& tw) { KillTween(tw, complete); });
}
int Tween::KillById(const std::string& id, bool complete) {
    // An empty id matches nothing, so a tween that has extras but no text id isn't caught by it.
    return C().ForRoots([&id](const TweenData& tw) { return tw.extras && tw.extras->stringId == id && !id.empty(); },
                        [complete](TweenData& tw) { KillTween(tw, complete); });
}
int Tween::PauseById(int id) {
    return C().ForRoots([id](const TweenData& tw) { return tw.hasIntId && tw.intId == id; },
                        [](TweenData& tw) { tw.playing = false; });
}
int Tween::PlayById(int id) {
    return C().ForRoots([id](const TweenData& tw) { return tw.hasIntId && tw.intId == id; },
                        [](TweenData& tw) { tw.playing = true; });
}
int Tween::KillAll(bool complete) {
    return C().ForRoots(Always, [complete](TweenData& tw) { KillTween(tw, complete); });
}
int Tween::PauseAll() {
    return C().ForRoots(Always, [](TweenData& tw) { tw.playing = false; });
}
int Tween::PlayAll() {
    return C().ForRoots(Always, [](TweenData& tw) { tw.playing = true; });
}
// Counts matches with an action that does nothing. Without playingOnly, a paused tween or a
// completed one that is still kept counts as well.
bool Tween::IsTweening(const Object* target, bool playingOnly) {
    if (!target) return false;
    const LifeToken* key = target->Life().get();
    return C().ForRoots(
               [key, playingOnly](const TweenData& tw) {
                   return tw.target.get() == key && (!playingOnly || (tw.playing && !tw.complete));
               },
               [](TweenData&) {}) > 0;
}
int Tween::ActiveCount() { return C().ActiveCount(); }
int Tween::PlayingCount() { return C().PlayingCount(); }

void Tween::SetDefaultEase(Ease ease) { C().defaultEase = ease; }
Ease Tween::DefaultEase() { return C().defaultEase; }
// Negative scales become 0, as in SetTimeScale for a single tween.
void Tween::SetGlobalTimeScale(float s) { C().globalTimeScale = std::max(0.0f, s); }
float Tween::GlobalTimeScale() { return C().globalTimeScale; }

// ---- handles ----

template <class S>
bool TweenControls<S>::IsActive() const {
    return C().Find(id) != nullptr;
}
template <class S>
bool TweenControls<S>::IsPlaying() const {
    const TweenData* tw = C().Find(id);
    return tw && tw->playing && !tw->complete;
}
template <class S>
bool TweenControls<S>::IsComplete() const {
    const TweenData* tw = C().Find(id);
    return tw && tw->complete;
}
template <class S>
bool TweenControls<S>::IsStarted() const {
    const TweenData* tw = C().Find(id);
    return tw && tw->started;
}
// Without loops this is the time within the current one: 2.5 seconds elapsed, 2 loops done and a
// duration of 1 give 0.5. A complete tween reports its full duration, because taking off every
// loop would leave 0.
template <class S>
float TweenControls<S>::Elapsed(bool includeLoops) const {
    const TweenData* tw = C().Find(id);
    if (!tw) return 0;
    if (includeLoops) return static_cast<float>(tw->elapsed);
    if (tw->complete) return tw->duration;
    return static_cast<float>(std::max(0.0, tw->elapsed - static_cast<double>(tw->completedLoops) * tw->duration));
}
// Endless loops are stored as -1, so their total is reported as infinity rather than a negative
// time. The delay isn't included.
template <class S>
float TweenControls<S>::Duration(bool includeLoops) const {
    const TweenData* tw = C().Find(id);
    if (!tw) return 0;
    if (!includeLoops) return tw->duration;
    if (tw->loops < 0) return std::numeric_limits<float>::infinity();
    return tw->duration * static_cast<float>(tw->loops);
}
template <class S>
int TweenControls<S>::CompletedLoops() const {
    const TweenData* tw = C().Find(id);
    return tw ? tw->completedLoops : 0;
}
template <class S>
float TweenControls<S>::Delay() const {
    const TweenData* tw = C().Find(id);
    return tw ? tw->delay : 0;
}
template <class S>
float TweenControls<S>::TimeScale() const {
    const TweenData* tw = C().Find(id);
    return tw ? tw->timeScale : 0;
}

template <class S>
S& TweenControls<S>::SetDelay(float seconds) {
    if (TweenData* tw = C().Find(id)) tw->delay = std::max(0.0f, seconds);
    return self();
}
// Any negative count means endless and is stored as -1; 0 is raised to 1, so a tween runs at least
// once.
template <class S>
S& TweenControls<S>::SetLoops(int loops, LoopType type) {
    if (TweenData* tw = C().Find(id)) {
        tw->loops = loops < 0 ? -1 : std::max(1, loops);
        tw->loopType = type;
    }
    return self();
}
// Clearing the flag is what puts the preset in charge; a custom function or curve set earlier
// stays stored but is no longer selected.
template <class S>
S& TweenControls<S>::SetEase(Ease ease, float overshoot, float period) {
    if (TweenData* tw = C().Find(id)) {
        tw->ease = ease;
        tw->easeP1 = overshoot;
        tw->easeP2 = period;
        tw->hasCustomEase = false;
    }
    return self();
}
// An empty function clears the flag, which goes back to the preset ease. The key curve is dropped
// so that just one custom form is stored.
template <class S>
S& TweenControls<S>::SetEase(EaseFunction curve) {
    if (TweenData* tw = C().Find(id)) {
        tw->hasCustomEase = static_cast<bool>(curve);
        tw->X().curve.reset();
        tw->X().customEase = std::move(curve);
    }
    return self();
}
// Replaces a custom function in the same way. An empty curve is still custom, and EaseCurve
// evaluates it as a straight line.
template <class S>
S& TweenControls<S>::SetEase(const EaseCurve& curve) {
    if (TweenData* tw = C().Find(id)) {
        tw->hasCustomEase = true;
        tw->X().customEase = nullptr;
        tw->X().curve = curve;
    }
    return self();
}
template <class S>
S& TweenControls<S>::SetUpdate(bool realTime) {
    if (TweenData* tw = C().Find(id)) tw->realTime = realTime;
    return self();
}
template <class S>
S& TweenControls<S>::SetTimeScale(float scale) {
    if (TweenData* tw = C().Find(id)) tw->timeScale = std::max(0.0f, scale);
    return self();
}
// The plugins read this flag in Capture, so a change afterwards doesn't alter an end value already
// worked out.
template <class S>
S& TweenControls<S>::SetRelative(bool relative) {
    if (TweenData* tw = C().Find(id)) tw->relative = relative;
    return self();
}
template <class S>
S& TweenControls<S>::SetAutoKill(bool autoKill) {
    if (TweenData* tw = C().Find(id)) tw->autoKill = autoKill;
    return self();
}
// Accepted only before the start; later calls are logged and leave the setting as it was.
template <class S>
S& TweenControls<S>::SetSpeedBased(bool speedBased) {
    if (TweenData* tw = C().Find(id)) {
        if (tw->started) FLICK_LOG("tween: SetSpeedBased after the tween started has no effect");
        else tw->speedBased = speedBased;
    }
    return self();
}
template <class S>
S& TweenControls<S>::SetId(int value) {
    if (TweenData* tw = C().Find(id)) {
        tw->intId = value;
        tw->hasIntId = true;
    }
    return self();
}
template <class S>
S& TweenControls<S>::SetId(const std::string& value) {
    if (TweenData* tw = C().Find(id)) tw->X().stringId = value;
    return self();
}
// Changes which object the tween is filed under, not which value it writes. Null removes the
// target, after which calls by target no longer find it.
template <class S>
S& TweenControls<S>::SetTarget(Object* target) {
    if (TweenData* tw = C().Find(id)) tw->target = target ? target->Life() : nullptr;
    return self();
}

namespace {
// n tells how many components of v count, and the plugin compares it with its own type. A mismatch
// is logged and leaves the tween as it was, while an id that isn't found is passed over in
// silence.
void SetFromValue(tween_detail::TweenId id, const Vec4& v, int n) {
    TweenData* tw = C().Find(id);
    if (!tw) return;
    if (!tw->plugin || !tw->plugin->SetFrom(v, n)) FLICK_LOG("tween: SetFrom does not match the tween's value type");
}

// Returns null both for a missing tween and for one of another kind, but logs only the second,
// since calling a handle whose tween has ended is normal use.
PathPlugin* PathOf(tween_detail::TweenId id) {
    TweenData* tw = C().Find(id);
    PathPlugin* p = tw ? dynamic_cast<PathPlugin*>(tw->plugin.get()) : nullptr;
    if (tw && !p) FLICK_LOG("tween: path orientation on a tween that is not a path");
    return p;
}
} // namespace

template <class S>
S& TweenControls<S>::SetFrom(float start) {
    SetFromValue(id, Vec4(start, 0, 0, 0), 1);
    return self();
}
template <class S>
S& TweenControls<S>::SetFrom(const Vec2& start) {
    SetFromValue(id, Vec4(start, 0, 0), 2);
    return self();
}
template <class S>
S& TweenControls<S>::SetFrom(const Vec3& start) {
    SetFromValue(id, Vec4(start, 0), 3);
    return self();
}
template <class S>
S& TweenControls<S>::SetFrom(const Vec4& start) {
    SetFromValue(id, start, 4);
    return self();
}
// Orientation is a single setting, so this replaces an earlier SetLookAt, and the other way round.
// A negative distance becomes 0, which faces along the direction of travel.
template <class S>
S& TweenControls<S>::SetLookAhead(float lookAhead, AxisLock lock, const Vec3& up) {
    if (PathPlugin* p = PathOf(id)) {
        p->orient = PathPlugin::Orient::Ahead;
        p->lookAhead = std::max(0.0f, lookAhead);
        p->lock = lock;
        p->up = up;
    }
    return self();
}
template <class S>
S& TweenControls<S>::SetLookAt(const Vec3& point, AxisLock lock, const Vec3& up) {
    if (PathPlugin* p = PathOf(id)) {
        p->orient = PathPlugin::Orient::Point;
        p->lookPoint = point;
        p->lock = lock;
        p->up = up;
    }
    return self();
}

// Each event has one slot: a second call replaces the first function, and an empty one clears it.
// The same holds for the setters that follow.
template <class S>
S& TweenControls<S>::OnStart(std::function<void()> fn) {
    if (TweenData* tw = C().Find(id)) tw->X().onStart = Wrap(std::move(fn));
    return self();
}
template <class S>
S& TweenControls<S>::OnUpdate(std::function<void()> fn) {
    if (TweenData* tw = C().Find(id)) tw->X().onUpdate = Wrap(std::move(fn));
    return self();
}
template <class S>
S& TweenControls<S>::OnStepComplete(std::function<void()> fn) {
    if (TweenData* tw = C().Find(id)) tw->X().onStepComplete = Wrap(std::move(fn));
    return self();
}
template <class S>
S& TweenControls<S>::OnComplete(std::function<void()> fn) {
    if (TweenData* tw = C().Find(id)) tw->X().onComplete = Wrap(std::move(fn));
    return self();
}
template <class S>
S& TweenControls<S>::OnKill(std::function<void()> fn) {
    if (TweenData* tw = C().Find(id)) tw->X().onKill = Wrap(std::move(fn));
    return self();
}
// The function receives the point's index on the path, where 0 is the position the tween started
// from and 1 the first waypoint given.
template <class S>
S& TweenControls<S>::OnWaypointChange(std::function<void(int)> fn) {
    if (TweenData* tw = C().Find(id)) {
        tw->X().onWaypoint =
            fn ? std::make_shared<const std::function<void(int)>>(std::move(fn)) : tween_detail::IndexCallback();
    }
    return self();
}

template <class S>
void TweenControls<S>::Pause() {
    if (TweenData* tw = C().Find(id)) tw->playing = false;
}
template <class S>
void TweenControls<S>::Play() {
    if (TweenData* tw = C().Find(id)) tw->playing = true;
}
template <class S>
void TweenControls<S>::TogglePause() {
    if (TweenData* tw = C().Find(id)) tw->playing = !tw->playing;
}
template <class S>
void TweenControls<S>::Restart(bool includeDelay) {
    if (TweenData* tw = C().Find(id)) C().Restart(*tw, includeDelay, true);
}
template <class S>
void TweenControls<S>::Rewind(bool includeDelay) {
    if (TweenData* tw = C().Find(id)) C().Restart(*tw, includeDelay, false);
}
template <class S>
void TweenControls<S>::Complete() {
    if (TweenData* tw = C().Find(id)) C().Complete(*tw);
}
// The Busy scope is opened before the lookup and lasts through both steps of KillTween, which
// reads the tween's record again after Complete has run.
template <class S>
void TweenControls<S>::Kill(bool complete) {
    Core::Busy busy(C());
    if (TweenData* tw = C().Find(id)) KillTween(*tw, complete);
}
// Negative times are raised to 0, so the earliest place to jump to is the beginning.
template <class S>
void TweenControls<S>::Goto(float time, bool andPlay) {
    if (TweenData* tw = C().Find(id)) C().Goto(*tw, std::max(0.0f, time), andPlay);
}

// The member templates are defined in this source file, so they must be instantiated here for both
// handle types; a new handle type needs its own line or it won't link.
template class TweenControls<TweenHandle>;
template class TweenControls<Sequence>;

// ---- sequences ----

Sequence& Sequence::Append(const TweenHandle& tween) {
    // Both the sequence and the tween must still be found, otherwise nothing is added. The
    // sequence's current duration is the insertion time, which puts the tween after everything
    // before it. Join, Insert and Prepend differ only in the time and the last argument they pass.
    TweenData* s = C().Find(id);
    TweenData* c = C().Find(tween.Id());
    if (s && c) C().AddToSequence(*s, *c, s->duration, false);
    return *this;
}
Sequence& Sequence::Join(const TweenHandle& tween) {
    TweenData* s = C().Find(id);
    TweenData* c = C().Find(tween.Id());
    // Uses the time recorded in lastInsert instead of the duration, so the tween runs alongside
    // earlier content rather than after it.
    if (s && c) C().AddToSequence(*s, *c, s->seq->lastInsert, false);
    return *this;
}
Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    TweenData* s = C().Find(id);
    TweenData* c = C().Find(tween.Id());
    if (s && c) C().AddToSequence(*s, *c, atTime, false);
    return *this;
}
Sequence& Sequence::Prepend(const TweenHandle& tween) {
    TweenData* s = C().Find(id);
    TweenData* c = C().Find(tween.Id());
    // Inserted at time 0 with the last argument true, the only one of the four calls that sets it.
    if (s && c) C().AddToSequence(*s, *c, 0, true);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    TweenData* s = C().Find(id);
    // A pause is just extra duration: after 2 seconds of content, an interval of 0.5 makes the
    // next Append begin at 2.5. lastInsert is untouched, so a following Join ignores the pause.
    // Once the sequence has started the call does nothing.
    if (s && !s->started) s->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    TweenData* s = C().Find(id);
    // Room at the front can't be made by a longer duration alone, so Core shifts the sequence.
    // Negative intervals count as 0, and a started sequence is left as it is.
    if (s && !s->started) C().ShiftSequence(*s, std::max(0.0f, seconds));
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // The duration is read at the time of the call, so the callback stays at that moment even if
    // more tweens are appended later.
    if (TweenData* s = C().Find(id)) C().AddCallback(*s, s->duration, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (TweenData* s = C().Find(id)) C().AddCallback(*s, atTime, std::move(fn));
    return *this;
}

} // namespace engine
