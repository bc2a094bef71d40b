/*
 * Drives the rig by a loop of StartMove, Move and EndMove around currentIndex. StartMove picks the
 * waypoints and turns the rig if needed, Move runs a path tween through them, and EndMove either
 * starts the next index itself or fires OnEndMove and waits for MoveNext. While the tween runs,
 * its callbacks apply waypoint speeds and actions and smooth the heading. The path, the turns and
 * the heading at a stop all act on one transform, so older tweens on it are killed before a new
 * path or turn begins.
 */
#include "route/MoveController.h"

#include "combat/HandControllerNew.h"
#include "diag/DebugControls.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "route/Elevator.h"
#include "route/WayPoint.h"

using namespace engine;

void MoveController::Start() {
    if (!ApplicationLoader::IsLoaded) {
        StartMove(currentIndex);
        return;
    }
    Ref<MoveController> self(this);
    // The controller itself is the key of this subscription, which lets OnDestroy remove it with
    // RemoveAll. Reading currentIndex inside the callback uses its value when the level starts,
    // not when Start ran.
    GameManager::OnStartLevel.Add(this, [self](int) {
        if (MoveController* m = self.Get()) m->StartMove(m->currentIndex);
    });
}

void MoveController::OnDestroy() {
    GameManager::OnStartLevel.RemoveAll(this);
    Tween::Kill(&transform());
}

void MoveController::Update() {
    if (DebugControls::KeyDown(KeyCode::W)) {
        ++currentIndex;
        StartMove(currentIndex);
    }
}

void MoveController::SetFpsMove(bool on) {
    if (Animator* a = handAnim.Get()) a->SetBool("FpsMove", on);
}

// An index past the last segment selects the elevator's waypoints and sets isLastLevelWayPoint;
// the next call sees that flag and starts the finish. With three segments, indices 0 to 2 are the
// route, 3 is the way to the elevator and 4 sets off its finish animation.
void MoveController::StartMove(int index) {
    currentIndex = index;
    LevelWayPoints* route = FindObjectOfType<LevelWayPoints>();
    const std::vector<WayPoint*>* segment = route ? route->GetMovePoints(index) : nullptr;
    if (isLastLevelWayPoint) {
        if (Elevator* e = Elevator::Active()) e->StartFinishAnimation();
        return;
    }
    std::vector<WayPoint*> points;
    if (segment) {
        points = *segment;
    } else {
        if (ElevatorWayPoints* ew = FindObjectOfType<ElevatorWayPoints>()) points = ew->GetMovePoints();
        isLastLevelWayPoint = true;
    }
    levelWayPints.clear();
    for (WayPoint* w : points) levelWayPints.emplace_back(w);
    if (points.empty()) {
        FLICK_LOG("route segment " << index << " has no waypoints");
        return;
    }
    const Vec3 d = SafeNormalize(points.front()->GetPosition() - transform().position());
    const float facing = glm::dot(d, transform().forward());
    FLICK_LOG("segment " << index << " facing " << facing);
    Ref<MoveController> self(this);
    // A cosine of 0.9 is about 26 degrees. A first waypoint within that angle starts the path at
    // once, while a wider one costs a half-second turn first, and OnStartMove waits for it too.
    // Blocked rotation skips the turn whatever the angle.
    if (facing > straightAhead || blockRotation) {
        Move();
        OnStartMove.Invoke();
    } else {
        Tween::Kill(&transform());
        Tween::Rotate(&transform(), LookRotation(d, Vectors::up), turnSeconds).OnComplete([self] {
            if (MoveController* m = self.Get()) {
                m->Move();
                m->OnStartMove.Invoke();
            }
        });
    }
    if (HandControllerNew* h = hand.Get()) h->ResetRotation();
}

void MoveController::MoveNext() {
    ++currentIndex;
    StartMove(currentIndex);
}

void MoveController::Move() {
    Tween::Kill(&transform());
    SetFpsMove(true);
    std::vector<Vec3> path;
    float length = 0;
    Vec3 from = transform().position();
    for (auto& w : levelWayPints) {
        if (!w) continue;
        const Vec3 p = w->GetPosition();
        length += glm::length(p - from);
        from = p;
        path.push_back(p);
    }
    // The length sums straight distances from the rig through each point, so legs of 6 and 4 units
    // give 2 s at time scale 1. The scale starts at lastPointSpeed, carrying the pace of the
    // previous segment over until a waypoint changes it.
    const float duration = length / baseSpeed;
    lastRotation = transform().rotation();
    PathOptions options;
    options.type = PathType::CatmullRom;
    options.subdivisions = 10;
    Ref<MoveController> self(this);
    tweenPath = Tween::MovePath(&transform(), path, duration, options).SetEase(Ease::Linear);
    if (!blockRotation) tweenPath.SetLookAhead(0.4f);
    tweenPath
        .OnWaypointChange([self](int i) {
            if (MoveController* m = self.Get()) m->OnWayPointChange(i);
        })
        .OnUpdate([self] {
            if (MoveController* m = self.Get()) m->OnUpdatePath();
        })
        .OnComplete([self] {
            if (MoveController* m = self.Get()) m->EndMove();
        })
        .SetTimeScale(lastPointSpeed);
}

void MoveController::OnWayPointChange(int index) {
    // Index 0 stands for the start of the path and has no waypoint, so index 1 maps to the first
    // entry of levelWayPints.
    if (index <= 0 || index > static_cast<int>(levelWayPints.size())) return;
    WayPoint* w = levelWayPints[static_cast<size_t>(index - 1)].Get();
    if (!w) return;
    float speed = w->GetSpeed();
    // The control scheme in force is never the plain one, so speed levels always slow down.
    if (GameManager::BonusLevelType == BonusLevelType::Speed) speed *= 0.8f;
    tweenPath.SetTimeScale(speed);
    lastPointSpeed = speed;
    w->DoAction();
}

void MoveController::OnUpdatePath() {
    // Also while rotation is blocked: blocking it mid-segment leaves the path
    // tween orienting the rig, and the turn must stay smooth and level. With
    // rotation blocked from the start the tween does not turn the rig, so
    // this only holds it (and levels any roll).
    const Quat blended = Slerp(lastRotation, transform().rotation(), 2.0f * Time::deltaTime());
    lastRotation = blended;
    const Vec3 e = QuatToEuler(blended);
    transform().setLocalEulerAngles(Vec3(e.x, e.y, 0));
}

void MoveController::EndMove() {
    FLICK_LOG("EndMove");
    SetFpsMove(false);
    WayPoint* last = levelWayPints.empty() ? nullptr : levelWayPints.back().Get();
    // This turn plays out where the rig stops, at an enemy zone or the elevator. When StartMove
    // below goes on to another path, it is killed before that path or its opening turn begins.
    if (last) Tween::Rotate(&transform(), last->GetRotation(), turnSeconds).SetEase(Ease::Linear);
    if (!last || !last->HasEnemyZone()) {
        ++currentIndex;
        StartMove(currentIndex);
    } else {
        OnEndMove.Invoke();
    }
}

void MoveController::PauseMove() {
    // The tween is kept, not killed, so ContinueMove picks up from the same spot on the path.
    if (tweenPath.IsActive()) tweenPath.Pause();
}

void MoveController::ContinueMove() {
    if (tweenPath.IsActive()) tweenPath.Play();
}

void MoveForward::Update() {
    // The target is recomputed one unit ahead every frame, so the drift never arrives. The
    // velocity kept between frames carries the smoothing on.
    const Vec3 target = transform().position() + transform().forward();
    Vec3 p = transform().position();
    for (int i = 0; i < 3; ++i) p[i] = SmoothDamp(p[i], target[i], velocity[i], 0.5f, Time::deltaTime());
    transform().setPosition(p);
}
