#pragma once
// The super flick's power tiers on the rig: each a flying effect, a wind-up
// glow for the hand and a force, stronger with the SuperFlickPower upgrade.
namespace engine {
class Transform;
}
class SuperFlick;

namespace content {
// Builds the tiers under a holder on the rig and wires them to the skill.
void MakeSuperFlickViews(SuperFlick* skill, engine::Transform* rig, engine::Transform* camera);
}
