#pragma once
// What makes one enemy look unlike the next: a random hat and pair of
// glasses (EnemyRandomAccessory, each about one enemy in three, independently)
// that fly off at the first hit; a random body colour for stickmen
// (StickManRandomColor) and a random face (RandomSmiles). Every draw is on the
// cosmetic random stream: the seed changes the looks without changing play.
#include <memory>
#include <vector>

#include "combat/PhysicBase.h"
#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class GameObject;
class Material;
class MeshRenderer;
class Rigidbody;
}

// A worn thing that can be knocked off its wearer.
class AccessoryDirectionBase : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> collider;

    static constexpr float awaySpeed = 4, sideSpeed = 0.5f, upSpeed = 2.5f;
    static constexpr float spinDegrees = 180, spinSeconds = 1, colliderDelay = 0.15f;

    // Leaves the wearer, flying away from sourcePosition (where the blow came from).
    virtual void Fly(const engine::Vec3& sourcePosition) = 0;
    void InvokedEnableCollider();
    bool Flying() const { return flying; }

    void Start() override;
    void OnDestroy() override;

protected:
    void FlyFrom(const engine::Vec3& sourcePosition);
    DelayCallManager::DelayCallData delayCollider;
    bool flying = false;
};

class HatDirection : public AccessoryDirectionBase {
public:
    void Fly(const engine::Vec3& sourcePosition) override { FlyFrom(sourcePosition); }
};

class GlassesDirection : public AccessoryDirectionBase {
public:
    void Fly(const engine::Vec3& sourcePosition) override { FlyFrom(sourcePosition); }
};

class EnemyRandomAccessory : public engine::Behaviour {
public:
    std::vector<engine::Ref<AccessoryDirectionBase>> headAccessories;
    std::vector<engine::Ref<AccessoryDirectionBase>> faceAccessories;
    engine::Ref<AccessoryDirectionBase> currentHeadAccessory;
    engine::Ref<AccessoryDirectionBase> currentFaceAccessory;
    bool isKicked = false;

    // One chance in wearChances that a given list puts something on.
    static constexpr int wearChances = 3;

    void EquipRandom();
    void OnforceImpact(ForceSource source, const engine::Vec3& sourcePosition);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<PhysicBase> physic;
};

class StickManRandomColor : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    std::vector<std::shared_ptr<engine::Material>> materials;
    int chosen = -1;  // index into materials, once picked
    void Start() override;
};

class RandomSmiles : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> smiles;
    int chosen = -1;  // index into smiles, once picked
    void Start() override;
};
