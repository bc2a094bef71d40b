#pragma once
// The looks of the hand's 28 skins: colours, proportions and the props each
// one wears (claws, rings, cuffs, studs, glowing cores ...), built from the
// same primitive parts as the rest of the game's characters. The hand prefab
// builds every skin on one shared skeleton, so all of them share the flick,
// the gestures and the super flick's anchor; a look only dresses it.
#include <functional>
#include <utility>
#include <vector>

#include "combat/HandView.h"
#include "platform/render/Color.h"

namespace engine {
class Transform;
}

namespace content {

struct SkinLook {
    engine::Color skin, sleeve, cuff;
    // A boxing glove over a fist instead of fingers.
    bool glove = false;
    engine::Color glove1, glove2;
    // Thickness of the fingers and the palm (1: the default hand).
    float fingerFat = 1.0f;
    float palmFat = 1.0f;
    // Dresses the built skeleton: props under the bones (the wrist) and its fingers.
    std::function<void(engine::Transform* bones, const SkinLook&)> decorate;
};

// Every skin with its look, in HandView order.
const std::vector<std::pair<HandView, SkinLook>>& HandSkinLooks();
const SkinLook& LookOf(HandView view);
// Applies a look's proportions and props to a skeleton built with its colours.
void DressHand(engine::Transform* bones, const SkinLook& look);

} // namespace content
