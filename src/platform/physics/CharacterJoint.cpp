/*
 * Enters the joint into the physics world on enable and takes it out on disable or destruction,
 * with a non-null impl marking it as entered. Rebuild only sets flags, so the constraint is not
 * replaced within the call.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

CharacterJoint::~CharacterJoint() {
    if (impl) PhysicsSystem::Get().Impl().RemoveJoint(this);
}

void CharacterJoint::OnEnable() {
    if (!impl) PhysicsSystem::Get().Impl().AddJoint(this);
}

void CharacterJoint::OnDisable() {
    if (impl) PhysicsSystem::Get().Impl().RemoveJoint(this);
}

void CharacterJoint::Rebuild() {
    if (!impl) return;
    impl->dirty = true;
    PhysicsSystem::Get().Impl().structureDirty = true;
}

bool CharacterJoint::IsConnected() const { return impl && impl->constraint != nullptr; }

} // namespace engine
