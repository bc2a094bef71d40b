#pragma once
// Picks an enemy's animation set on its first frame: the set asked for by the
// scene data if there is one, otherwise one of the default overrides or the
// animator's own controller, each equally likely.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class RuntimeAnimatorController;
}

enum class EnemyAnimationType { Default = 0, Talking = 1, Dancing = 2 };

struct EnemyAnimation {
    EnemyAnimationType AnimationType = EnemyAnimationType::Default;
    std::shared_ptr<const engine::RuntimeAnimatorController> Controller;
};

class EnemyAnimations : public engine::Behaviour {
public:
    EnemyAnimationType someAnimation = EnemyAnimationType::Default;
    engine::Ref<engine::Animator> animator;
    std::vector<std::shared_ptr<const engine::RuntimeAnimatorController>> defaultOverrides;
    std::vector<EnemyAnimation> animations;

    void Start() override;
};
