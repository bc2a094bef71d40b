/*
 * Picks an enemy's random looks when it starts and knocks its hat and glasses off at the first
 * blow. EnemyRandomAccessory switches on what it draws and listens to the OnForceImpact of the
 * PhysicBase on the same object; the first event is passed to each worn accessory, which ends in
 * FlyFrom. There the accessory leaves its wearer, gets its launch speed and spin, and has its
 * collider enabled a moment later. Colour and face are single draws in Start that nothing here
 * changes afterwards.
 */
#include "enemies/EnemyAccessories.h"

#include "combat/Hand.h"
#include "diag/PlayStats.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {
// The hand's right: the flick sweeps across, so a knocked-off hat drifts that way too.
Vec3 HandRight() {
    if (Hand* h = Hand::Instance()) return h->transform().right();
    if (Camera* c = Camera::main()) return c->transform().right();
    return Vectors::right;
}
} // namespace

// ------------------------------------------------------------------ accessories

void AccessoryDirectionBase::Start() {
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    if (!collider) collider = gameObject().GetComponent<Collider>();
}

// Drops a collider switch-on still pending from FlyFrom.
void AccessoryDirectionBase::OnDestroy() { delayCollider.Cancel(); }

// Runs colliderDelay after the launch, giving the accessory time to get clear of its wearer: at
// awaySpeed 4, the outward push alone covers about 0.6 units in 0.15 s.
void AccessoryDirectionBase::InvokedEnableCollider() {
    if (Collider* c = collider.Get()) c->setEnabled(true);
}

void AccessoryDirectionBase::FlyFrom(const Vec3& sourcePosition) {
    if (flying) return;
    flying = true;
    // Looked up again because a blow can arrive before Start has run.
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    if (!collider) collider = gameObject().GetComponent<Collider>();
    // Must leave the wearer first, or the accessory would still be carried along by the parent's
    // movement.
    transform().DetachToRoot();
    Vec3 d = transform().position() - sourcePosition;
    // A blow from exactly where the accessory sits has no direction: it goes straight up.
    d = glm::length(d) > 1e-5f ? glm::normalize(d) : Vectors::up;
    if (Rigidbody* body = rb.Get()) {
        body->setIsKinematic(false);
        body->setDetectCollisions(true);
        // A level blow gives 4 outward, 0.5 to the side and 2.5 up; with the straight-up fallback
        // the upward part is 4 + 2.5 = 6.5.
        body->AddForce(d * awaySpeed + HandRight() * sideSpeed + Vectors::up * upSpeed, ForceMode::VelocityChange);
    }
    // The direction doubles as the spin angles: d = (0, 0, 1) turns it 180 degrees about its local
    // z axis in one second.
    Tween::Rotate(&transform(), d * spinDegrees, spinSeconds, RotateMode::LocalAxisAdd);
    Ref<AccessoryDirectionBase> self(this);
    delayCollider = DelayCallManager::DelayCall(
        [self] {
            if (AccessoryDirectionBase* a = self.Get()) a->InvokedEnableCollider();
        },
        colliderDelay);
    PlayStats::Count("accessoriesKnockedOff");
}

void EnemyRandomAccessory::Start() {
    if (PhysicBase* p = gameObject().GetComponent<PhysicBase>()) {
        physic = p;
        // The handler holds a bare this, so OnDestroy has to remove it before the component goes.
        p->OnForceImpact.Add(this, [this](ForceSource s, Vec3 at) { OnforceImpact(s, at); });
    }
    EquipRandom();
}

void EnemyRandomAccessory::OnDestroy() {
    if (PhysicBase* p = physic.Get()) p->OnForceImpact.RemoveAll(this);
}

void EnemyRandomAccessory::EquipRandom() {
    auto pick = [this](std::vector<Ref<AccessoryDirectionBase>>& list, Ref<AccessoryDirectionBase>& current,
                       const char* what) {
        // The upper bound is excluded, so the roll is 0, 1 or 2 and only 0 dresses the enemy.
        // Rolling before the empty check means that an empty list still uses up a draw; swapping
        // the two would shift the later looks for a given seed.
        if (Random::CosmeticRange(0, wearChances) != 0) return;
        // Nothing to wear in an empty list.
        if (list.empty()) return;
        AccessoryDirectionBase* a = list[size_t(Random::CosmeticRange(0, int(list.size())))].Get();
        if (!a) return;
        current = a;
        a->gameObject().SetActive(true);
        PlayStats::Count(what);
        FLICK_LOG("looks: " << gameObject().name() << " wears " << a->gameObject().name());
    };
    pick(headAccessories, currentHeadAccessory, "hatsWorn");
    pick(faceAccessories, currentFaceAccessory, "glassesWorn");
}

void EnemyRandomAccessory::OnforceImpact(ForceSource, const Vec3& sourcePosition) {
    // The handler is also removed below, but this method is public, so the flag covers direct
    // calls too.
    if (isKicked) return;
    isKicked = true;
    if (PhysicBase* p = physic.Get()) p->OnForceImpact.RemoveAll(this);
    if (AccessoryDirectionBase* a = currentHeadAccessory.Get()) a->Fly(sourcePosition);
    if (AccessoryDirectionBase* a = currentFaceAccessory.Get()) a->Fly(sourcePosition);
}

// ------------------------------------------------------------------ colours and faces

void StickManRandomColor::Start() {
    if (materials.empty()) return;
    // One draw for all renderers, so the parts of a body match. With no materials, chosen stays -1
    // and the renderers keep what they have.
    chosen = Random::CosmeticRange(0, int(materials.size()));
    FLICK_LOG("looks: " << gameObject().name() << " colour " << chosen);
    for (auto& r : renderers)
        if (MeshRenderer* m = r.Get()) m->setSharedMaterial(materials[size_t(chosen)]);
}

void RandomSmiles::Start() {
    if (smiles.empty()) return;
    chosen = Random::CosmeticRange(0, int(smiles.size()));
    // Only switches the chosen face on and hides none of the others, so the faces have to start
    // out inactive. An empty slot shows no face, though chosen is still set.
    if (GameObject* g = smiles[size_t(chosen)].Get()) {
        g->SetActive(true);
        PlayStats::Count("facesWorn");
        FLICK_LOG("looks: " << gameObject().name() << " face " << g->name());
    }
}
