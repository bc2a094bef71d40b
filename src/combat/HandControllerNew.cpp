/*
 * Turns pointer drags into a camera rotation. Update records the press, follows the pointer while
 * it is held, and lets Rotate ease the transform towards TargetRotation, with a decaying kick laid
 * on top. blockControll decides who owns the transform: while it is set, a tween may turn the view
 * and Rotate stays out. ResetRotation releases the block when its tween completes, whereas
 * LooKAtPosition leaves it set.
 */
#include "combat/HandControllerNew.h"

#include <cmath>
#include <memory>

#include "ads/ApplovinManager.h"
#include "combat/PrimaryPointer.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

using namespace engine;

void HandControllerNew::Start() {
    if (Camera* cam = gameObject().GetComponent<Camera>()) cam->cullingMask = cullingMask;
    // Aiming starts blocked; within this class only a completed ResetRotation unblocks it.
    blockControll = true;
    SetDefaultMinMax();
    screenWidth = static_cast<float>(Screen::width());
    screenHeight = static_cast<float>(Screen::height());
    ratio = screenWidth > 0 ? screenHeight / screenWidth : 1.0f;
}

void HandControllerNew::SetDefaultMinMax() {
    minMaxX = defaultMinMaxX;
    minMaxY = defaultMinMaxY;
}

Vec2 HandControllerNew::PointerFraction() const {
    // The vertical fraction comes first because it drives pitch, the x of the rotation pairs. A
    // zero screen size yields 0 instead of a division by zero.
    const Vec2 p = combat::PrimaryPointer::Position();
    return Vec2(screenHeight > 0 ? p.y / screenHeight : 0, screenWidth > 0 ? p.x / screenWidth : 0);
}

Vec2 HandControllerNew::GetCurrentRotation() const {
    const Vec3 e = transform().localEulerAngles();
    return Vec2(e.x, e.y);
}

void HandControllerNew::RecordStart() {
    hasFirstKlick = true;
    inputPosition = PointerFraction();
    // Equal start and current positions make the drag offset zero, so a press alone does not move
    // the target.
    currentInputPosition = inputPosition;
    const Vec3 e = transform().localEulerAngles();
    float p = e.x, w = e.y;
    // Unwrap 0..360 into the limits, so a drag from 350 degrees goes on from -10.
    if (p > minMaxX.y || p < minMaxX.x) p = p > minMaxX.y ? p - 360 : p + 360;
    if (w > minMaxY.y) w -= 360;
    else if (w < minMaxY.x) w += 360;
    lastRotation = Vec2(p, w);
    isClickedNow = true;
}

void HandControllerNew::Update() {
    // The window can be resized during play: the drag is measured in the view as it is now.
    if (screenWidth != float(Screen::width()) || screenHeight != float(Screen::height())) {
        screenWidth = static_cast<float>(Screen::width());
        screenHeight = static_cast<float>(Screen::height());
        ratio = screenWidth > 0 ? screenHeight / screenWidth : 1.0f;
    }
    // During an ad neither presses nor releases are handled, the view holds still and the release
    // timer stands.
    if (ApplovinManager::IsShowAdNow()) return;
    if (combat::PrimaryPointer::Down()) RecordStart();
    else if (combat::PrimaryPointer::Up()) isClickedNow = false;
    else if (isClickedNow && !blockControll) currentInputPosition = PointerFraction();
    releasedFor = isClickedNow ? 0.0f : releasedFor + Time::deltaTime();
    if (!blockControll) {
        if (GameManager::BonusLevelType == BonusLevelType::Speed && !isClickedNow && releasedFor > recentreDelay)
            Recentre();
        Rotate();
    } else {
        appliedPush = Vec2(0);  // a tween owns the view; the kick starts afresh after it
    }
}

Vec2 HandControllerNew::TargetRotation() const {
    // Multiplying by ratio turns a fraction of the height into one of the width, so equal pixel
    // distances count alike on both axes before the limits scale them.
    const float pitch = glm::clamp(lastRotation.x - (currentInputPosition.x - inputPosition.x) * ratio * sensitivity *
                                                        (std::abs(minMaxX.x) + minMaxX.y),
                                   minMaxX.x, minMaxX.y);
    // With limits of -40 and 40 the span is 80: a drag over a quarter of the width turns 0.25 *
    // 1.35 * 80 = 27 degrees, and half the width would give 54, held at 40.
    const float yaw = glm::clamp(lastRotation.y + (currentInputPosition.y - inputPosition.y) * sensitivity *
                                                      (std::abs(minMaxY.x) + minMaxY.y),
                                 minMaxY.x, minMaxY.y);
    return Vec2(pitch, yaw);
}

void HandControllerNew::Recentre() {
    lastRotation = TargetRotation();
    // Moving the start up to the current point keeps the drag just folded in from being added
    // again next frame.
    inputPosition = currentInputPosition;
    lastRotation *= std::exp(-Time::deltaTime() / recentreSmoothing);
}

void HandControllerNew::Rotate() {
    const Vec2 target = TargetRotation();
    const float dt = Time::deltaTime();
    // The aim without the kick, unwrapped next to the target (angles come back 0..360).
    const Vec3 e = transform().localEulerAngles();
    // For example, an angle of 350 without a kick and a target of -8 differ by 358, which wraps to
    // -2, so the aim is -10 and the view turns 2 degrees instead of nearly a full circle.
    const Vec2 aim(target.x + std::remainder(e.x - appliedPush.x - target.x, 360.0f),
                   target.y + std::remainder(e.y - appliedPush.y - target.y, 360.0f));
    // The exponential makes the easing independent of frame rate: a 1/60 s frame covers about 31 %
    // of the remaining turn, and a zero time step none.
    const float t = dt > 0 ? 1.0f - std::exp(-dt / aimSmoothing) : 0.0f;
    const Vec2 eased = aim + (target - aim) * t;
    push *= dt > 0 ? std::exp(-dt / pushSmoothing) : 1.0f;
    if (glm::length(push) < 0.01f) push = Vec2(0);
    // Remembers exactly what is written below, so the next frame can subtract it; otherwise the
    // kick would leak into the aim.
    appliedPush = push;
    // Any roll left on the view fades at the same rate as the aim closes in.
    const float roll = std::remainder(e.z, 360.0f);
    transform().setLocalEulerAngles(Vec3(eased.x + push.x, eased.y + push.y, roll - roll * t));
}

void HandControllerNew::PushFrom(const Vec3& source) {
    // Yaw away from the side the blow came from; the head snaps back and up.
    const Vec3 local = glm::inverse(transform().rotation()) * (source - transform().position());
    // A blow within 0.05 units of the centre line kicks the pitch only.
    const float side = local.x > 0.05f ? -1.0f : (local.x < -0.05f ? 1.0f : 0.0f);
    // Replaces a kick still wearing off, so blows in quick succession do not add up.
    push = Vec2(-pushPitch, side * pushYaw);
}

void HandControllerNew::ResetRotation() {
    blockControll = true;
    viewTween.Kill();
    Ref<HandControllerNew> self(this);
    viewTween = Tween::LocalRotate(&transform(), IdentityQuat(), 0.5f).OnComplete([self] {
        HandControllerNew* h = self.Get();
        if (!h) return;
        // A press during the tween recorded an angle the tween has since changed, so a pointer
        // still held starts its drag afresh from here.
        if (combat::PrimaryPointer::Held()) {
            h->RecordStart();
        } else {
            h->lastRotation = Vec2(0);
            h->currentInputPosition = Vec2(0);
            h->inputPosition = Vec2(0);
        }
        h->blockControll = false;
    });
}

void HandControllerNew::LooKAtPosition(const Vec3& position, std::function<void()> onComplete) {
    blockControll = true;
    viewTween.Kill();
    viewTween = Tween::LookAt(&transform(), position, 0.5f).SetEase(Ease::OutCubic).SetUpdate(true);
    // The death sequence waits on this turn with the game frozen: a turn that
    // is cut short (its tween killed by a later turn or a reset) must still
    // let it go on, exactly once.
    auto pending = std::make_shared<std::function<void()>>(std::move(onComplete));
    // Completion and kill share one pending callback, and whichever comes first takes it. It is
    // emptied before the call, so a callback that kills this tween cannot run itself twice.
    auto finish = [pending] {
        if (!*pending) return;
        auto next = std::move(*pending);
        *pending = nullptr;
        next();
    };
    viewTween.OnComplete(finish).OnKill(finish);
}
