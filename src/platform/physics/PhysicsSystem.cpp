/*
 * Runs the physics world from the engine's frame loop and reports its counters. Get makes the
 * single system and adds it to the engine, PhysicsStep hands usable step lengths to
 * WorldImpl::Step, and Shutdown empties the world and puts gravity and the layer matrix back to
 * their defaults. Those settings live in the one PhysicsState that State returns.
 */
#include "platform/physics/PhysicsSystem.h"

#include <cmath>

#include "platform/app/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsState.h"

namespace engine {

namespace physics_detail {
PhysicsState& State() {
    static PhysicsState s;
    return s;
}
} // namespace physics_detail

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem* instance = [] {
        auto* s = new PhysicsSystem();
        Engine::AddSystem(s);
        return s;
    }();
    return *instance;
}

PhysicsSystem::PhysicsSystem() : world(std::make_unique<physics_detail::WorldImpl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

physics_detail::WorldImpl& PhysicsSystem::Impl() { return *world; }

void PhysicsSystem::PhysicsStep(float dt) {
    // Written as !(dt > 0) so that NaN, which fails every ordered comparison, is dropped too;
    // isfinite then stops infinity.
    if (!(dt > 0) || !std::isfinite(dt)) return;  // a zero step never reaches the simulation
    if (world->bodies.empty() && world->colliders.empty()) return;
    world->Step(dt);
}

void PhysicsSystem::Shutdown() {
    world->Clear();
    world->savingsEnabled = true;
    physics_detail::State().Reset();
}

PhysicsSystem::Savings PhysicsSystem::StepSavings() const {
    Savings s;
    if (const physics_detail::SimWorld* w = world->world.get()) {
        s.kinematicSkipped = w->kinematicSkipped;
        s.kinematicDone = w->kinematicDone;
        s.boxesReused = w->aabbReused;
        s.boxesWorkedOut = w->aabbComputed;
    }
    return s;
}

// Kept in WorldImpl as well as in the SimWorld, which may not exist yet when the switch is set.
void PhysicsSystem::SetSavingsEnabled(bool on) {
    world->savingsEnabled = on;
    if (world->world) world->world->savingsEnabled = on;
}

size_t PhysicsSystem::BodyCount() const { return world->bodies.size(); }
size_t PhysicsSystem::ColliderCount() const { return world->colliders.size(); }
size_t PhysicsSystem::JointCount() const {
    size_t n = 0;
    for (auto& j : world->joints)
        if (j->constraint) ++n;
    return n;
}
int PhysicsSystem::StepCount() const { return world->steps; }

} // namespace engine
