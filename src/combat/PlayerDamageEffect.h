#pragma once
// The red flash over the screen when the player takes a hit: the animator's
// "GetDamage" state pulses the flash, and the flash image fades out in real
// time (so a fatal hit's flash also fades while the game is frozen).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Image;
}

class PlayerDamageEffect : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> flash;
    static constexpr float peakAlpha = 0.45f;
    static constexpr float fadeSeconds = 0.6f;

    static PlayerDamageEffect* Instance();
    static void PlayAnim();
    void Awake() override { instance = this; }

private:
    static inline engine::Ref<PlayerDamageEffect> instance;
};
