#pragma once
// The enemies' variety: faces (a random painted face, a knocked-out one at
// death), the stickmen's random body colour, and the hats and glasses an
// enemy may wear (a random one of each, about one enemy in three, knocked off
// by the first hit).
namespace engine {
class GameObject;
class Transform;
}

namespace content {

// The faces on the head, all hidden; RandomSmiles shows one on the first
// frame, and at the wearer's death DeathEyes swaps it for the knocked-out face.
void AddFaces(engine::GameObject* root, engine::Transform* head, bool person);
// The stickman's body renderers (those drawn in its body material) get one colour of a dark palette.
void AddStickmanColours(engine::GameObject* root);
// Every hat (when hats) and pair of glasses on the head, hidden; EnemyRandomAccessory puts on a random few.
void AddAccessories(engine::GameObject* root, engine::Transform* head, bool person, bool hats = true);

} // namespace content
