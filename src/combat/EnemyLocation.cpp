#include "combat/EnemyLocation.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

bool EnemyLocation::IsVisible() const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    SkinnedMeshRenderer* body = gameObject().GetComponentInChildren<SkinnedMeshRenderer>();
    return body && cam->IsVisible(body->bounds());
}
