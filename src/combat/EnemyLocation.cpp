/*
 * Keeps at most one arrow handle for this enemy and decides each frame whether to take, move or
 * return it. Start fills the missing references and hooks the level events, which set isEnable;
 * Update does nothing until that is set, then lets IsNeedCheck and IsVisible choose between
 * Release and the panel. Disabling or destroying the enemy also ends in Release.
 */
#include "combat/EnemyLocation.h"

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "ui/EnemyLocationPanel.h"

using namespace engine;

bool EnemyLocation::IsInView(const Vec3& v, float offset) {
    // With an offset of 0.1, x = 1.05 still passes but y = 1.05 does not. The z test is needed
    // because a point behind the camera can also project into the x and y range.
    return v.z > 0 && v.x > -offset && v.x < 1 + offset && v.y > 0 && v.y < 1;
}

bool EnemyLocation::IsVisible() const {
    const Camera* cam = Camera::main();
    return cam && IsInView(cam->WorldToViewportPoint(GetCenterPosition()), screenOffset);
}

bool EnemyLocation::IsBodyInSight() const {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    // The body's box is gathered over all its parts: once for both tests.
    const SkinnedMeshRenderer* body = mesh.Get();
    if (!body) return IsVisible();
    const Bounds box = body->bounds();
    // The two tests differ: the centre gets the side margin, the box does not.
    return IsInView(cam->WorldToViewportPoint(box.center), screenOffset) || cam->IsVisible(box);
}

bool EnemyLocation::IsNeedCheck() const {
    const EnemyBehaviour* e = enemyBehaviour.Get();
    if (!e || !e->IsActive) return false;
    const EnemyHealth* h = e->EnemyHealth.Get();
    // An enemy without a health component counts as living.
    return !(h && h->IsDeath());
}

Vec3 EnemyLocation::GetCenterPosition() const {
    if (const SkinnedMeshRenderer* body = mesh.Get()) return body->bounds().center;
    return transform().position();
}

void EnemyLocation::Start() {
    if (!enemyBehaviour) enemyBehaviour = gameObject().GetComponent<EnemyBehaviour>();
    if (!mesh) mesh = gameObject().GetComponentInChildren<SkinnedMeshRenderer>();
    // The handlers hold a Ref rather than the bare pointer and do nothing once the enemy is gone.
    Ref<EnemyLocation> self(this);
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (EnemyLocation* l = self.Get()) {
            l->isEnable = GameManager::BonusLevelType == BonusLevelType::None;
            l->indicatorIndex = 0;
        }
    });
    GameManager::OnFinishLevel.AddUnique(this, [self](int) {
        if (EnemyLocation* l = self.Get()) {
            l->isEnable = false;
            l->indicatorIndex = 0;  // the panel takes every arrow back itself
        }
    });
    // Enemies made while the level runs (animals, thrown chickens) join at once.
    isEnable = GameManager::IsGameStarted && GameManager::BonusLevelType == BonusLevelType::None;
}

void EnemyLocation::Update() {
    if (!isEnable) return;
    if (!IsNeedCheck() || IsVisible()) {
        Release();
        return;
    }
    EnemyLocationPanel* panel = EnemyLocationPanel::Instance();
    if (!panel) return;
    if (indicatorIndex == 0)
        indicatorIndex = panel->Show();
    else
        panel->UpdateIndicatorPos(indicatorIndex, GetCenterPosition());
}

void EnemyLocation::Release() {
    // The zero handle makes a second call harmless, as when OnDestroy follows OnDisable.
    if (indicatorIndex == 0) return;
    if (EnemyLocationPanel* panel = EnemyLocationPanel::Instance()) panel->UnShow(indicatorIndex);
    indicatorIndex = 0;
}

// A body switched off (removed out of sight, replaced by a transformation)
// leaves no arrow behind.
void EnemyLocation::OnDisable() { Release(); }

void EnemyLocation::OnDestroy() {
    GameManager::OnStartLevel.RemoveAll(this);
    GameManager::OnFinishLevel.RemoveAll(this);
    Release();
}
