/*
 * Casts one ray a frame along the view and passes the verdict to the tutorial's aim panel. While
 * that panel is absent or not teaching, no ray is cast and isCorrect keeps its last value.
 */
#include "combat/PlayerEnemyCheck.h"

#include "combat/EnemyHealth.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "ui/TutorialAimPanel.h"

using namespace engine;

bool PlayerEnemyCheck::AimsAtLivingEnemy(const Vec3& origin, const Vec3& direction) {
    static const uint32_t mask = LayerMask::GetMask("Enemy");
    RaycastHit hit;
    // The mask leaves out other layers, so scenery on them does not hide an enemy behind it.
    if (!Physics::Raycast(origin, direction, hit, rayLength, mask) || !hit.collider) return false;
    const EnemyHealth* health = hit.collider->gameObject().GetComponentInParent<EnemyHealth>();
    return health && !health->IsDeath();
}

void PlayerEnemyCheck::Update() {
    TutorialAimPanel* panel = TutorialAimPanel::Instance();
    // Only the first level shows the crosshair; elsewhere the ray would be wasted.
    if (!panel || !panel->IsTeaching()) return;
    isCorrect = AimsAtLivingEnemy(transform().position(), transform().forward());
    panel->UpdateCrosshair(isCorrect);
}
