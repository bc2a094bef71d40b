#pragma once
// The super flick: the skill a full charge fires. The hand winds up for 1.3
// real seconds while the world runs at a fifth of its speed, then one huge
// flick leaves the camera: an effect shoots down the view, the screen flashes
// and shakes, and every enemy of the current zone takes an area strike whose
// force grows with the SuperFlickPower upgrade (through the tier chosen for
// it). The revive runs the same sequence to clear the zone, without a charge.
//
// The tiers are SuperFlickView behaviours under superFlickViewsParent, one per
// power step, sorted by Level on creation (a stable sort: equal levels keep
// their child order, and of those the later one wins).
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "skills/SkillType.h"

namespace engine {
class ParticleSystem;
class Transform;
}

class ShelbanZone;

class SuperFlickView : public engine::Behaviour {
public:
    int Level = 1;                                   // lowest SuperFlickPower level of this tier
    engine::Ref<engine::ParticleSystem> FlickParticle;    // flies forward at the release
    engine::Ref<engine::ParticleSystem> PrepareParticle;  // on the hand during the wind-up
    float FwdDuration = 0.45f;
    float FwdDistance = 14.0f;
    float ForcePowerMulty = 1.0f;
};

class SuperFlick : public engine::Behaviour, public ISkill {
public:
    static constexpr float windUpSeconds = 1.3f;

    engine::Ref<engine::Transform> camera;
    engine::Ref<engine::Transform> superFlickViewsParent;
    std::vector<engine::Ref<SuperFlickView>> superFlickViews;
    bool IsSuperFlickNow = false;
    engine::Event<> OnSuperFlickStartUse;
    engine::Event<> OnSuperFlick;
    // Raised at the release with the tier's power: the interface's screen flash listens.
    static inline engine::Event<> OnSuperFlickImpact;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Action(std::function<void()> onSkillDone) override { SuperDuperFlick(std::move(onSkillDone)); }
    void SuperDuperFlick(std::function<void()> onSkillDone);
    // The tier for the current SuperFlickPower level; null when there is none.
    SuperFlickView* GetCurrentSuperFlickView() const;
    // The tier a power level picks from tiers sorted by level: the last with
    // Level <= power, or the first when none is that low; -1 for no tiers.
    static int ChooseTier(const std::vector<int>& sortedLevels, int power);

private:
    void Release(std::vector<engine::Ref<engine::Behaviour>> enemies, engine::Ref<SuperFlickView> view,
                 std::function<void()> onSkillDone);
    int pendingReleases = 0;
};
