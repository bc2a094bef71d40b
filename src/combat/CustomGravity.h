#pragma once
// Gravity of its own for one body: the engine's gravity is switched off for
// the body and this behaviour pulls it down with globalGravity × gravityScale
// every physics step. Used by the low-gravity skin, thrown objects and chickens.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Rigidbody;
}

class CustomGravity : public engine::Behaviour {
public:
    float gravityScale = 1.0f;
    static constexpr float globalGravity = -9.81f;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> rb;
};
