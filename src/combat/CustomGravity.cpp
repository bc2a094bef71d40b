#include "combat/CustomGravity.h"

#include "platform/physics/Rigidbody.h"

using namespace engine;

void CustomGravity::OnEnable() {
    rb = gameObject().GetComponent<Rigidbody>();
    if (Rigidbody* body = rb.Get()) body->setUseGravity(false);
}

void CustomGravity::FixedUpdate() {
    // FixedUpdate runs before the step this acceleration acts on.
    if (Rigidbody* body = rb.Get()) body->AddForce(Vectors::up * (globalGravity * gravityScale), ForceMode::Acceleration);
}
