#include "props/PickUp.h"

#include "audio/SoundManager.h"
#include "combat/Hand.h"
#include "diag/PlayStats.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "skills/SkillManager.h"

using namespace engine;

void PickUp::OnTriggerEnter(Collider&) {
    // The collider is switched off at once, but several colliders may enter in one step.
    if (taken) return;
    taken = true;
    SoundManager::PlaySound(pickUpSound, false, false, 1, false, pickUpSoundVolume, 0, 0);
    EasyVibration::Vibrate(vibrationType);
    if (ParticleSystem* p = particle.Get()) p->Play();
    if (Collider* c = collider.Get()) c->setEnabled(false);
    if (GameObject* v = viewGo.Get()) v->SetActive(false);
    PlayStats::Count("pickUps");
}

void EnergyDetector::OnTriggerEnter(Collider& other) {
    // The rig's body, not its own trigger volumes (one pass, one drain).
    if (other.isTrigger()) return;
    const bool rig = other.gameObject().layer() == Layers::Player ||
                     (other.attachedRigidbody() && other.attachedRigidbody()->gameObject().layer() == Layers::Player);
    if (!rig) return;
    Hand::Silence();
    EasyVibration::Vibrate(VibrationType::Hard100);
    if (SkillManager::GetSkillCharge() != 0) {
        SoundManager::PlaySound("PowerDown", false, false, 1, false, 1, 0, 0);
        SkillManager::SetCurrentChargeToZero(true);
    }
}
