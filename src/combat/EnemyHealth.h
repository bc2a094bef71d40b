#pragma once
// An enemy's hit points and death: strikes reported by its physics cost hit
// points by source, the last one kills; death greys the figure out, tells
// the zone (OnDeath), everyone else (OnSomeDeath) and the scene bindings
// (onDeath), and disarms the enemy's killer. An enemy pushed well below where
// it started dies of the fall, screaming once on the way down.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "combat/PhysicBase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/ResetRegistry.h"

namespace engine {
class MeshRenderer;
class SkinnedMeshRenderer;
}

class EnemyHealth : public engine::Behaviour {
public:
    float ShelbanHitCount = 1;
    // Damage per strike by source; a source missing from the map counts 1.
    std::map<ForceSource, float> forceImpact = {{ForceSource::Shelban, 1},
                                                {ForceSource::PhysicObject, 1},
                                                {ForceSource::ThrowObject, 1},
                                                {ForceSource::ExtraKill, 999}};
    engine::Ref<PhysicBase> enemyPhysic;
    // The body: every part under it is greyed out at death.
    engine::Ref<engine::SkinnedMeshRenderer> renderer;
    std::vector<engine::Ref<engine::MeshRenderer>> additionalRenderers;
    engine::Ref<engine::MeshRenderer> secondRenderer, thirdRenderer, fourRenderer;
    engine::Event<> OnDeath;
    engine::SceneEvent onDeath;
    static inline engine::Event<> OnSomeDeath;
    float startYPosition = 0;
    bool needScreamFall = true;
    std::string fallSound;
    bool ignoreHeight = false;
    // Counted under this name in the run report whatever killed it (the
    // animals: "chicken"); empty = by the cause of death.
    std::string killCategory;

    // How far below the start a fall kills, and where the scream starts.
    static constexpr float deathFall = 1.5f;
    static constexpr float screamFall = 0.5f;

    bool IsDeath() const { return isDeath; }
    void OnHit(ForceSource source, const engine::Vec3& position);
    // Dies now, of the last strike's cause (see KillCause). Does nothing when already dead.
    void Death();
    // Dies now of a named cause, for the run report: "fall", "idle", "fan", ...
    void Death(std::string_view cause);
    // The cause the last strike would give a death: "flick", "knockOver", "thrown",
    // "superFlick", or "other" when nothing has struck the enemy yet.
    std::string_view KillCause() const;
    // Marks dead without any event or grey-out (the enemy is being replaced).
    void SetDeathStatus() { isDeath = true; }
    void MakeGrayScale();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void ResetForTests();

private:
    static void EnsureSubscribed();
    static inline bool subscribed = false;
    bool isDeath = false;
    bool hitSubscribed = false;
    bool struck = false;
    ForceSource lastSource = ForceSource::Shelban;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool enemyHealthReset = engine::ResetRegistry::Add(&EnemyHealth::ResetForTests);
