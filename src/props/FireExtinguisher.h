#pragma once
// A fire extinguisher: a flying enemy hitting it sets off a blast. Every enemy
// of the current zone is struck from the extinguisher's position (and dies of
// it, unless it ignores area strikes), loose bodies inside the blast volume
// (FireExtinguisherZone) are thrown, panes within `glassDistance` of the zone
// shatter, the camera shakes and, outside bonus levels, the game slows down
// for half a real second. The prop goes 1.5 s after its blast.
//
// The blast volume collects loose bodies only (not enemies' limbs, which the
// blast strikes through their physics, nor kinematic bodies such as the rig).
//
// It blasts once: several limbs of one ragdoll, or two ragdolls, entering in
// the same physics step give a single blast.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}
class GlassBreak;

class FireExtinguisherZone : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody>> rbs;  // bodies inside, held weakly
    engine::Ref<engine::Collider> collider;
    std::vector<engine::Ref<GlassBreak>> glasses;     // panes near enough, held weakly
    float glassDistance = 3.5f;

    static constexpr float throwPower = 10;

    // Throws the bodies inside from the source and shatters the nearby panes.
    void Boom(const engine::Vec3& sourcePosition);
    // Panes within glassDistance of the zone (gathered on the first frame).
    void GatherGlasses();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    struct Inside {
        const engine::Collider* collider;
        engine::Ref<engine::Rigidbody> body;
    };
    std::vector<Inside> inside;  // which collider brought which body in
};

class FireExtinguisher : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> explosiveEffect;
    engine::Ref<FireExtinguisherZone> zone;

    static constexpr float soundVolume = 0.4f;
    static constexpr float slowMotionSeconds = 0.5f;  // real time
    static constexpr float destroyDelay = 1.5f;       // game time

    bool HasExploded() const { return exploded; }
    // The blast; a second call does nothing.
    void ExplosiveBoooom();
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool exploded = false;
};
