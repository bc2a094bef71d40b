/*
 * Turns the hand by mouse drag: a press stores the start point, holding turns the offset from it
 * into clamped angles, and release keeps those angles as the base of the next drag. Each start of
 * the rig's movement eases the hand back to its neutral rotation.
 */
#include "combat/HandController.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "route/MoveController.h"

using namespace engine;

void HandController::Start() {
    MoveController* m = FindObjectOfType<MoveController>();
    if (!m) return;
    mover = m;
    Ref<HandController> self(this);
    m->OnStartMove.Add(this, [self] {
        if (HandController* h = self.Get()) h->ResetRotation();
    });
}

void HandController::OnDestroy() {
    if (MoveController* m = mover.Get()) m->OnStartMove.RemoveAll(this);
}

void HandController::ResetRotation() {
    if (Transform* t = hand.Get()) Tween::LocalRotate(t, IdentityQuat(), 0.5f);
}

void HandController::Update() {
    if (!IsWork) return;
    const Vec2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) ClickPosition = mouse;
    if (Input::GetMouseButton(0)) {
        CurrentPosition = mouse;
        // With a base of 0 and peakSpeed 0.1, moving 100 pixels right gives a yaw of 10 degrees;
        // 500 would give 50 and is held at 40.
        Val = Vec3(glm::clamp(LastPosition.x + (ClickPosition.y - mouse.y) * peakSpeed, -25.0f, 25.0f),
                   glm::clamp(LastPosition.y + peakSpeed * (mouse.x - ClickPosition.x), -40.0f, 40.0f), 0);
        if (Transform* t = hand.Get()) {
            const Vec3 e = t->localEulerAngles();
            // Reaches 1 at a frame time of 1 ms, so longer frames apply Val in full.
            const float k = glm::clamp(Time::deltaTime() * 1000.0f, 0.0f, 1.0f);
            t->setLocalEulerAngles(e + (Val - e) * k);
        }
        lastPosForDelta = mouse;
    }
    if (Input::GetMouseButtonUp(0)) LastPosition = Vec2(Val.x, Val.y);
}
