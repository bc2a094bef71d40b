#pragma once
// Turns drags into aiming. This first cut offers what the route calls at the
// start of every segment; the combat subsystem adds the aiming in place.
#include "platform/core/Component.h"

class HandControllerNew : public engine::Behaviour {
public:
    // Back to looking straight ahead along the rig.
    void ResetRotation() { ++resets; }
    int resets = 0;
};
