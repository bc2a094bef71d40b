/*
 * Winds the hand up before a flick, by a route that depends on the control scheme: under
 * standartPlusTap a press plays "ShelbanReady", under standart a target entering the trigger does.
 * The press route also records whether the press began on the interface, which ShelbanZone reads
 * on release. IsAnimationStarted and IsReady serve the trigger route, keeping the wind-up from
 * replaying until OnShelbanHit clears them.
 */
#include "combat/ShelbanReadyZone.h"

#include "combat/EnemyHealth.h"
#include "combat/Hand.h"
#include "combat/HandView.h"
#include "combat/PhysicBase.h"
#include "combat/PrimaryPointer.h"
#include "combat/ShelbanZone.h"
#include "enemies/ThrowedObject.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

bool UIClickCheck::IsUIClick() {
    if (EventSystem::IsPointerOverGameObject()) return true;
    // Touches have pointer ids of their own, so fingers 0 to 9 are asked one by one.
    for (int finger = 0; finger < 10; ++finger)
        if (EventSystem::IsPointerOverGameObject(finger)) return true;
    return EventSystem::currentSelectedGameObject() != nullptr;
}

void ShelbanReadyZone::Start() {
    Vec3 p = transform().localPosition();
    p.z = GameManager::BonusLevelType == BonusLevelType::Speed ? bonusLevelZPosition : standartLevelZPosition;
    transform().setLocalPosition(p);
}

void ShelbanReadyZone::Update() {
    if (ControllerTypeHolder::Controller() != ControllerType::standartPlusTap) return;
    const ShelbanZone* zone = shelbanZone.Get();
    // A press during a swing or a super flick is dropped before clickOnUI is touched, so the
    // previous answer stands.
    if ((zone && (zone->IsAnimationStarted || zone->IsSuperFlickNow())) || !combat::PrimaryPointer::Down()) return;
    if (ApplicationLoader::IsLoaded && UIClickCheck::IsUIClick()) {
        clickOnUI = true;
        return;
    }
    clickOnUI = false;
    if (Animator* a = Hand::Animator()) a->Play("ShelbanReady", -1, 0);
}

void ShelbanReadyZone::OnTriggerEnter(Collider& other) {
    if (ControllerTypeHolder::Controller() != ControllerType::standart) return;
    const ShelbanZone* zone = shelbanZone.Get();
    if (zone && zone->IsAnimationStarted) return;
    GameObject& go = other.gameObject();
    PhysicBase* target = go.GetComponent<PhysicBase>();
    if (!target && !go.GetComponent<ThrowedObject>()) return;
    if (target && (target->IsDeath() || target->IsRagDoll)) return;
    if (!IsAnimationStarted && !IsReady)
        if (Animator* a = Hand::Animator()) a->Play("ShelbanReady", -1, 0);
    IsAnimationStarted = true;
}
