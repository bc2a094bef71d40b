#pragma once
// A floor fan in an enemy zone. The first flying ragdoll to enter its trigger
// volume starts it, once per level: the blades spin up, its air effects play,
// and every enemy of the current zone is caught by a FanPhysic, lifted up
// spinning for two seconds and killed. A walking enemy, one marked to ignore
// triggers, or anything without physics does not start it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class ParticleSystem;
class Transform;
}

class Fan : public engine::Behaviour {
public:
    // The blade hubs (objects named "Blades" under the fan's parent) and the
    // air effects, both gathered on the first frame.
    std::vector<engine::Ref<engine::Transform>> fansSprites;
    std::vector<engine::Ref<engine::ParticleSystem>> particle;
    bool isActivated = false;

    static constexpr float spinDegrees = -2160;
    static constexpr float spinSeconds = 2;
    static constexpr float soundVolume = 0.5f;

    // Whether this collider starts the fan: an enemy or animal flying as a
    // ragdoll that does not ignore triggers.
    static bool CanWork(engine::Collider& other);
    // Starts the fan (again does nothing).
    void FanWhuwhuwhuwhu();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool gathered = false;
    void Gather();
};
