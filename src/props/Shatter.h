#pragma once
// The shattered form of a breakable: its child pieces are physics bodies that
// Burst throws outwards (along `push`, the side the breaker came through, plus
// a random spread and spin) and that shrink away near the end of `lifetime`,
// and its particle effects (glitter, dust) play once.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace props {

class Shatter : public engine::Behaviour {
public:
    engine::Vec3 push{0, 0, 1};  // local direction the pieces fly
    float speed = 3;             // base speed along push
    float spread = 1.5f;         // random extra speed in every direction
    float lifetime = 2;          // 0 = the pieces stay
    void Burst();
};

} // namespace props
