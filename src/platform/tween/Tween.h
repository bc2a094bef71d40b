#pragma once
// The tween engine: values that change smoothly over time.
//
// A tween moves one value (a position, a rotation, a colour, any float...)
// from where it is when the tween starts to an end value, over a duration,
// along an easing curve. Tweens are created playing and run by themselves:
// the engine advances every tween once per frame, after the animators and
// before LateUpdate. Nothing has to be kept or polled; keep the returned
// handle only to control the tween later.
//
//   Tween::LocalMove(&tr, {0, 1, 0}, 0.5f).SetEase(Ease::OutBack);
//   Tween::Scale(&tr, 1.2f, 0.3f).SetUpdate(true).OnComplete([] { ... });
//   Tween::To(image, [=] { return image->alpha(); }, [=](float a) { image->setAlpha(a); }, 0.0f, 0.25f);
//
// ---- Life of a tween ------------------------------------------------------
// created (playing) → delay → start → loops → complete → killed
//
// * Start: after its delay (SetDelay) the tween reads its start value from the
//   target, resolves relative end values and calls OnStart. So a tween always
//   begins from whatever the value is at that moment, and the second step of
//   a sequence begins where the first ended.
// * Settings (SetEase, SetLoops, SetRelative, SetSpeedBased, SetFrom...) are
//   read when the tween starts: set them right after creating it.
// * Each update: the value is set, then OnUpdate runs. A finished loop calls
//   OnStepComplete; the last one also OnComplete. After completion the tween
//   is killed (OnKill) unless SetAutoKill(false) keeps it for a Restart.
// * Time: game time (Time::deltaTime, so it stands still at time scale 0 and
//   stretches in slow motion) unless SetUpdate(true) puts it on real time.
//   Each tween also has its own time scale (SetTimeScale, changeable while it
//   runs).
// * Target: every tween may have a target object (the transform for the
//   Transform shortcuts, the object passed to Tween::To). Tween::Kill/Pause/
//   Play/Complete(target) act on all tweens of a target. A game object and its
//   transform count as the same target. When the target is destroyed, its
//   tweens die silently: no callback runs and nothing touches the object.
// * Callbacks may create, kill or restart any tween, their own included.
//
// ---- Handles ----------------------------------------------------------------
// TweenHandle (and Sequence) are small values naming a tween. They stay safe
// after the tween has died: IsActive() turns false and every other call does
// nothing. A default-constructed handle names no tween.
//
// ---- Loops ------------------------------------------------------------------
// SetLoops(n, type): n loops in all (1 = play once), -1 = forever.
//   Restart      each loop starts again from the start value
//   Yoyo         every second loop plays backwards (end → start)
//   Incremental  each loop continues from where the previous ended
// A delay runs once, before the first loop.
//
// ---- Rotations --------------------------------------------------------------
// Rotate/LocalRotate to a quaternion always take the shortest way. To Euler
// angles (degrees, the engine's Z-X-Y convention) the RotateMode decides:
//   Fast           shortest way to the rotation the angles describe
//   FastBeyond360  interpolates the three angles themselves, from the current
//                  angles (0..360) to the given ones, so (0, 720, 0) turns twice
//   WorldAxisAdd   turns by the given angles on top of the current rotation,
//                  about the world (parent, for LocalRotate) axis; the vector
//                  (x, y, z) means |v| degrees about the axis v, any amount
//   LocalAxisAdd   the same about the object's own axes
// SetRelative() on a Fast or FastBeyond360 rotation adds the angles to the
// current angles and interpolates the angles, so a relative 360 turns once;
// a relative quaternion is applied in the object's own frame (start × q).
//
// ---- Paths ------------------------------------------------------------------
// MovePath moves a transform from where it stands through waypoints along a
// curve (see Path.h) at constant speed. Waypoint indices as reported by
// OnWaypointChange: 0 is the start position (reported when the tween starts
// and when a new loop starts), i is waypoints[i - 1]. Each index is reported
// once per pass, in order, even when one frame passes several. A closed path
// returns to the start at its end; that arrival is the next loop's index 0.
// SetLookAhead(f) turns the object, every update, to look from its position
// at the path point a fraction f of the path's length further on (+Z towards
// it, +Y as close to `up` as possible). Past the end of an open path that
// point continues straight along the final direction, so the object keeps
// facing the way it arrived; a closed path wraps around. f = 0 looks along
// the curve's own direction; the look is always along the path's forward
// direction, also while a Yoyo loop runs it backwards. AxisLock keeps chosen
// Euler angles at their values from the tween's start (lock x to keep the
// object level).
//
// ---- Punch and shake --------------------------------------------------------
// Punch: the value is knocked by `punch` and springs back to its start. It
// swings 2 × vibrato times (at least once), each swing smaller than the one
// before (linearly down to nothing at the end); swings to the far side of the
// start reach `elasticity` (0..1) of the near-side size. It ends exactly at
// the start value.
// Shake: the value jumps `vibrato` times (at least once) to random offsets of
// size `strength` (per axis) around the start, moving in straight lines
// between them, and ends exactly at the start. Each new direction is the
// reverse of the previous one turned by a random angle of up to `randomness`
// degrees (0 = back and forth on one line, 180 = any direction). fadeOut
// shrinks the offsets linearly towards the end. The offsets are drawn from
// engine::Random when the shake is created, so a seed replays the same shake.
// Positions are local positions; rotation offsets are Euler angles applied on
// top of the start rotation in the object's own frame.
//
// ---- Sequences --------------------------------------------------------------
// A Sequence is a tween made of tweens placed on its own timeline:
//   auto s = Tween::NewSequence();
//   s.Append(Tween::Scale(&tr, 1.15f, 0.25f))   // 0 .. 0.25
//    .Append(Tween::Scale(&tr, 0.85f, 0.15f))   // 0.25 .. 0.4
//    .Join(Tween::LocalMoveY(&tr, 1, 0.15f))    // with the one before
//    .AppendInterval(10)                        // a pause
//    .AppendCallback([] { ... });               // at the end
//   s.SetLoops(-1).SetUpdate(true);
// A tween placed in a sequence belongs to it: it no longer runs on its own,
// its time scale and update type are the sequence's, its loops must be finite
// (endless counts as once), its delay shifts it within the sequence, and it
// should not be speed-based (its length must be known when it is placed).
// Its callbacks still run. If its own target dies, it drops out silently and
// the sequence plays on.
// Build the whole sequence before it starts. Callbacks and nested tweens run
// when the sequence's playhead moves forward over them; when it moves back
// (Yoyo loops, Rewind) the nested tweens are set back without callbacks. A
// sequence's ease defaults to Linear and applies to its whole timeline. It
// takes the target of the first tween placed in it unless SetTarget says
// otherwise, so Tween::Kill(target) also stops sequences built on it.
//
// ---- Eases ------------------------------------------------------------------
// Every tween has an ease (Ease.h); the default is Tween::DefaultEase(),
// OutQuad unless changed. Custom curves: SetEase(EaseFunction) or
// SetEase(EaseCurve).
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Path.h"

namespace engine {

class Transform;

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

// Euler axes a path tween's orientation keeps at their starting values.
struct AxisLock {
    bool x = false;
    bool y = false;
    bool z = false;
};

// The shape of a path (see Path.h).
struct PathOptions {
    PathType type = PathType::CatmullRom;
    int subdivisions = 10;  // pieces per segment used to measure the curve
    bool closed = false;    // adds a segment from the last waypoint back to the start
};

namespace tween_detail {
// Names one tween: a slot of the tween pool and the generation that was
// living in it when the handle was made.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no tween
    bool operator==(const TweenId&) const = default;
};
} // namespace tween_detail

class TweenHandle;

// Everything a handle can ask of or do to its tween. Setters return the handle
// so they chain. All calls on a dead tween do nothing (queries return false/0).
template <class Self>
class TweenControls {
public:
    // ---- state ----
    bool IsActive() const;    // alive (not killed)
    bool IsPlaying() const;   // alive, not paused and not complete
    bool IsComplete() const;  // has played all its loops (alive only when not auto-killed)
    bool IsStarted() const;   // its delay is over and its start values are read
    // Time played since the delay ended; includeLoops false: within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop's duration, or the whole (infinity for endless loops).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    float Delay() const;
    float TimeScale() const;
    explicit operator bool() const { return IsActive(); }

    // ---- settings ----
    Self& SetDelay(float seconds);
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    Self& SetEase(Ease ease, float overshoot = kEaseDefault, float period = kEaseDefault);
    Self& SetEase(EaseFunction curve);
    Self& SetEase(const EaseCurve& curve);
    // true: real (unscaled) time, unaffected by pause and slow motion.
    Self& SetUpdate(bool realTime);
    // Own time scale, multiplied with the frame's delta; may change while running.
    Self& SetTimeScale(float scale);
    // The end value is an offset from the start value (rotations: see above).
    Self& SetRelative(bool relative = true);
    // false keeps the tween alive after completion (Restart, Rewind, Goto).
    Self& SetAutoKill(bool autoKill);
    // The duration argument was a speed: units (degrees for rotations) per second.
    Self& SetSpeedBased(bool speedBased = true);
    Self& SetId(int id);
    Self& SetId(const std::string& id);
    Self& SetTarget(Object* target);
    // Explicit start value instead of the value at start; applied at once.
    // Only for value tweens of the same type (positions, scales, To...).
    Self& SetFrom(float start);
    Self& SetFrom(const Vec2& start);
    Self& SetFrom(const Vec3& start);
    Self& SetFrom(const Vec4& start);
    // Path tweens only: orientation (see above).
    Self& SetLookAhead(float lookAhead, AxisLock lock = {}, const Vec3& up = Vectors::up);
    Self& SetLookAt(const Vec3& worldPoint, AxisLock lock = {}, const Vec3& up = Vectors::up);

    // ---- callbacks (one of each; setting again replaces) ----
    Self& OnStart(std::function<void()> fn);         // once, when the tween starts
    Self& OnUpdate(std::function<void()> fn);        // each update, after the value is set
    Self& OnStepComplete(std::function<void()> fn);  // at the end of each loop
    Self& OnComplete(std::function<void()> fn);      // when all loops are done
    Self& OnKill(std::function<void()> fn);          // when killed (not when its target died)
    Self& OnWaypointChange(std::function<void(int)> fn);  // path tweens: index reached

    // ---- control ----
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start and play again (start values are kept, OnStart does not repeat).
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind(bool includeDelay = true);
    // Straight to the end: remaining waypoint, step and completion callbacks run.
    // An endless tween completes at the end of its current loop.
    void Complete();
    // Kill (OnKill runs); complete first if asked.
    void Kill(bool complete = false);
    // Puts the playhead at a time (since the delay, across loops) without
    // callbacks (other than OnStart if the tween had not started).
    void Goto(float time, bool andPlay = false);

    tween_detail::TweenId Id() const { return id; }

protected:
    TweenControls() = default;
    explicit TweenControls(tween_detail::TweenId i) : id(i) {}
    Self& self() { return static_cast<Self&>(*this); }
    tween_detail::TweenId id;
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(tween_detail::TweenId i) : TweenControls(i) {}
    bool operator==(const TweenHandle& o) const { return id == o.id; }
};

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(tween_detail::TweenId i) : TweenControls(i) {}
    operator TweenHandle() const { return TweenHandle(id); }
    bool operator==(const Sequence& o) const { return id == o.id; }

    // At the end of the sequence.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the tween placed last.
    Sequence& Join(const TweenHandle& tween);
    // At a time from the sequence's start (may lengthen the sequence).
    Sequence& Insert(float atTime, const TweenHandle& tween);
    // At the start, moving everything else later by its duration.
    Sequence& Prepend(const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Runs when the playhead reaches the end of the sequence (as built so far).
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);
};

class Tween {
public:
    // ---- any value, through a getter and a setter ----
    // target: the object the value belongs to (kill-by-target, and the tween
    // dies with it); may be null.
    static TweenHandle To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                          float endValue, float duration);
    static TweenHandle To(Object* target, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                          const Vec2& endValue, float duration);
    static TweenHandle To(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          const Vec3& endValue, float duration);
    // Vec4 is also the colour type (r, g, b, a).
    static TweenHandle To(Object* target, std::function<Vec4()> getter, std::function<void(Vec4)> setter,
                          const Vec4& endValue, float duration);
    static TweenHandle Punch(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                             const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    static TweenHandle Shake(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                             float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);

    // ---- Transform shortcuts (the transform is the target) ----
    static TweenHandle Move(Transform* t, const Vec3& worldPosition, float duration);
    static TweenHandle MoveX(Transform* t, float x, float duration);
    static TweenHandle MoveY(Transform* t, float y, float duration);
    static TweenHandle MoveZ(Transform* t, float z, float duration);
    static TweenHandle LocalMove(Transform* t, const Vec3& localPosition, float duration);
    static TweenHandle LocalMoveX(Transform* t, float x, float duration);
    static TweenHandle LocalMoveY(Transform* t, float y, float duration);
    static TweenHandle LocalMoveZ(Transform* t, float z, float duration);
    static TweenHandle Scale(Transform* t, const Vec3& localScale, float duration);
    static TweenHandle Scale(Transform* t, float uniformScale, float duration);
    static TweenHandle ScaleX(Transform* t, float x, float duration);
    static TweenHandle ScaleY(Transform* t, float y, float duration);
    static TweenHandle ScaleZ(Transform* t, float z, float duration);
    static TweenHandle Rotate(Transform* t, const Quat& worldRotation, float duration);
    static TweenHandle Rotate(Transform* t, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* t, const Quat& localRotation, float duration);
    static TweenHandle LocalRotate(Transform* t, const Vec3& eulerDegrees, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Turns to look at a world point (+Z towards it), the end rotation fixed when the tween starts.
    static TweenHandle LookAt(Transform* t, const Vec3& worldPoint, float duration, const Vec3& up = Vectors::up);
    // Path from the current position through the waypoints (world or local space).
    static TweenHandle MovePath(Transform* t, std::vector<Vec3> waypoints, float duration, PathOptions options = {});
    static TweenHandle LocalMovePath(Transform* t, std::vector<Vec3> waypoints, float duration,
                                     PathOptions options = {});
    static TweenHandle PunchPosition(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    static TweenHandle PunchRotation(Transform* t, const Vec3& punchDegrees, float duration, int vibrato = 10,
                                     float elasticity = 1);
    static TweenHandle PunchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    static TweenHandle ShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform* t, float duration, const Vec3& strengthDegrees, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform* t, float duration, float strengthDegrees = 90, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);

    // ---- sequences and timers ----
    static Sequence NewSequence();
    // Calls fn after delay seconds (game time unless SetUpdate(true)); a tween like any other.
    static TweenHandle DelayedCall(float delay, std::function<void()> fn);

    // ---- by target, id, or all (return how many tweens were affected) ----
    // Act on tweens that run on their own (not on tweens inside sequences).
    static int Kill(const Object* target, bool complete = false);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int Complete(const Object* target);
    static int Restart(const Object* target);
    static int Rewind(const Object* target);
    static int KillById(int id, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int PauseById(int id);
    static int PlayById(int id);
    static int KillAll(bool complete = false);
    static int PauseAll();
    static int PlayAll();
    // Whether the target has a live tween (that is playing, if playingOnly).
    static bool IsTweening(const Object* target, bool playingOnly = false);
    // Live tweens, nested ones included; of those, the ones playing on their own.
    static int ActiveCount();
    static int PlayingCount();

    // ---- settings ----
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
    // Multiplies the delta of every tween.
    static void SetGlobalTimeScale(float scale);
    static float GlobalTimeScale();
};

} // namespace engine
