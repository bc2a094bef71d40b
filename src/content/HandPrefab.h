#pragma once
// The first-person hand under the camera: the Hand with its 28 skins (looks
// in HandSkins), each skin a
// HandViewHolder with its own rigid-part model and animator (the wind-up
// "ShelbanReady", the flick "ShelbanHit" with its impact event, the gestures
// "GoodJob", "RockNRoll" and "Comeon"), a carrier animator for the gentle
// bob while the rig moves ("FpsMove"), and the leg that kicks doors open
// ("FBIOpenUp2").
#include <memory>

#include "combat/HandView.h"

namespace engine {
class AnimatorController;
class GameObject;
class Transform;
}
class Hand;

namespace content {

// Impact time of the flick: the moment the finger strikes (seconds into "ShelbanHit").
constexpr float kFlickImpactTime = 0.09f;

std::shared_ptr<const engine::AnimatorController> HandSkinController();
// Builds the hand under the camera; returns its Hand.
Hand* MakeHand(engine::Transform* camera);
// A skin's model on its own for the interface's previews: shown, idling,
// with its animator (the gestures play on it). Returns its holder's object.
engine::GameObject* MakeSkinModel(engine::Transform* parent, HandView view);
// Builds the leg under the rig root; returns its object (with the leg's Animator).
engine::GameObject* MakeLeg(engine::Transform* rig);

} // namespace content
