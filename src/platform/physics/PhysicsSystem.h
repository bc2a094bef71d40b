#pragma once
// The engine system that owns the simulation world. It joins the frame loop
// on first use (the first Rigidbody or Collider): each fixed step runs one
// simulation step of exactly the step length (no sub-steps; a length of 0 is
// never simulated), then writes dynamic poses to transforms and delivers
// trigger and collision callbacks. Shutdown (Engine::ResetForTests) drops the
// world and everything in it; it is rebuilt on demand.
#include <cstddef>
#include <memory>

#include "platform/core/Engine.h"

namespace engine {

class Rigidbody;
class Collider;
class CharacterJoint;

namespace physics_detail {
struct WorldImpl;
}

class PhysicsSystem : public EngineSystem {
public:
    static PhysicsSystem& Get();

    void PhysicsStep(float dt) override;
    void Shutdown() override;

    // Counters for tests and diagnostics.
    size_t BodyCount() const;
    size_t ColliderCount() const;
    size_t JointCount() const;
    int StepCount() const;

    // Work the step finds already done and passes over (see SimWorld): still
    // kinematic bodies' velocity steps and unchanged objects' bounding boxes,
    // counted since the world was made. Switching them off (for comparing: the
    // simulation must come out the same) lasts until the next Shutdown.
    struct Savings {
        long long kinematicSkipped = 0, kinematicDone = 0;
        long long boxesReused = 0, boxesWorkedOut = 0;
    };
    Savings StepSavings() const;
    void SetSavingsEnabled(bool on);

    physics_detail::WorldImpl& Impl();

private:
    PhysicsSystem();
    ~PhysicsSystem() override;
    std::unique_ptr<physics_detail::WorldImpl> world;
};

} // namespace engine
