#pragma once
// Arrows at the screen edge that point at enemies out of view. The panel
// hands out arrows by handle and takes them back; arrows are pooled and
// reused across enemies and levels, handles only grow (1, 2, 3...), so a
// stale handle never moves or hides somebody else's arrow and an unknown one
// is ignored. The whole set shows while a normal level is played and hides
// while the player is dead, in bonus levels and between levels.
//
// An arrow sits on a rectangle 87.5 % of the half-screen from the centre, in
// the direction of the enemy's projection (mirrored through the centre when
// the enemy is behind the camera), turned to point at it; its icon stays
// upright.
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ResetRegistry.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class EnemyLocationArrow : public engine::Behaviour {
public:
    // The shown part: child 0 the pointer, child 1 the icon.
    engine::Ref<engine::GameObject> container;
    static constexpr float screenBoundsOffset = 0.875f;
    engine::Vec3 sreenCenter{0};
    engine::Vec3 screenBounds{0};

    // Where on the bounds rectangle (relative to the centre) an arrow for the
    // screen direction d goes.
    static engine::Vec2 EdgePoint(engine::Vec2 d, engine::Vec2 bounds);
    void UpdatePosition(const engine::Vec3& enemyPos);
    void Destroy();
    bool IsShown() const;

    void Awake() override;

private:
    void MeasureScreen();
};

class EnemyLocationPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> container;
    // Makes a new (hidden) arrow under the given parent.
    std::function<EnemyLocationArrow*(engine::Transform*)> arrowTemplate;
    std::map<int, engine::Ref<EnemyLocationArrow>> arrows;
    std::vector<engine::Ref<EnemyLocationArrow>> pool;
    int index = 0;
    static constexpr int sortingOrder = 3;

    static EnemyLocationPanel* Instance();
    int Show();
    void UpdateIndicatorPos(int i, const engine::Vec3& enemyPos);
    void UnShow(int i);
    // The arrow behind a handle, or nullptr.
    EnemyLocationArrow* Arrow(int i) const;
    bool IsContainerShown() const;

    void OnStartLevel();
    void OnFinishLevel();

    void Awake() override;
    void OnDestroy() override;

    static void ResetForTests() { instance.Reset(); }

private:
    void Build();
    void SetContainerShown(bool on);
    void ReleaseAll();

    static inline engine::Ref<EnemyLocationPanel> instance;
    engine::Ref<engine::GameObject> root;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool enemyLocationPanelReset = engine::ResetRegistry::Add(&EnemyLocationPanel::ResetForTests);
