#pragma once
// The wizard hands' spell: with the chicken or sheep wizard worn, every enemy
// of each zone that wakes turns into that animal; with the naked hand, men
// and women lose their clothes. The hand casts (0.2 s), then the zone's
// living enemies change one after another, nearest first, 0.15 s apart, each
// in a puff of smoke with a poof that rises in pitch. An animal replaces its
// enemy in the zone as a new enemy (the old one is marked dead without a
// death, so the zone's count of deaths needed is unchanged) and wakes 0.5 s
// after it appears plus 0.7 s per rank; an undressed enemy stays itself.
//
// A behaviour on the player rig of each level, so its mode lives as long as
// the level: the hand switches it on at level start, Hand::Silence and the
// level's end switch it off. The player's death cancels the steps still
// pending; during a revive animation they do nothing.
//
// It is also the skill behind the two transformation skills (the H debug key
// fires it; the skill button always fires the super flick).
#include <functional>
#include <vector>

#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "skills/SkillType.h"

namespace engine {
class GameObject;
class Transform;
}
class EnemyBehaviour;

enum class TransformationType { None = 0, Chicken = 1, Sheep = 2, Naked = 3 };

class Transformation : public engine::Behaviour, public ISkill {
public:
    // A template builds a copy under a parent (content/AnimalPrefabs.h).
    using Template = std::function<engine::GameObject*(engine::Transform* parent)>;
    using EffectTemplate = std::function<engine::GameObject*(const engine::Vec3& at)>;

    Template chickenTemplate;
    Template sheepTemplate;
    EffectTemplate particleTemplate;
    TransformationType currentTransType = TransformationType::None;
    std::vector<DelayCallManager::DelayCallData> delays;
    DelayCallManager::DelayCallData transCastDelayData;

    // Schedule of one zone: the k-th living enemy (k from 0) changes after
    // castDelay + k × stepDelay, its poof has pitch 1 + k × stepDelay / 1.5,
    // and its animal wakes activationBase + k × activationStep after appearing.
    static constexpr float castDelay = 0.2f;
    static constexpr float stepDelay = 0.15f;
    static constexpr float activationStep = 0.7f;
    static constexpr float activationBase = 0.5f;
    // The animals turn to look this far above the rig.
    static constexpr float lookHeight = 1.3f;

    // The rig's transformation in the loaded level, or nullptr.
    static Transformation* Instance();
    // The mode of the level being played (None without a level).
    static TransformationType CurrentType();
    // The hand's switch at level start and in Hand::Silence (None turns it off).
    static void SetTransformationType(TransformationType t);

    void ActivateTransformationMode(TransformationType type);
    void Action(std::function<void()> onSkillDone) override;
    void OnNewZoneActivate();
    void StartTransformateAllZone();
    void TransformationAllZone(TransformationType type);
    void DoTransformation(EnemyBehaviour* target, TransformationType type, float activateDelay);
    engine::GameObject* InstantiateTemplate(TransformationType type, engine::Transform* parent) const;
    ISkill* SetCurrentTransType(TransformationType type) {
        currentTransType = type;
        return this;
    }
    // Whether a template builds an enemy the zones can count (one with an
    // EnemyBehaviour); checked on a copy that never wakes.
    static bool IsEnemyTemplate(const Template& t);

    void Start() override;
    void OnDestroy() override;

private:
    void CancelPending();
    void Step(EnemyBehaviour* target, TransformationType type, float activateDelay, float pitchStep);
    void Replace(EnemyBehaviour* target, TransformationType type, float activateDelay, engine::Quat rotation);
    void Undress(EnemyBehaviour* target);
    bool subscribedDeath = false;
};
