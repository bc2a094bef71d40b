#pragma once
// What the player feels of a hit: a red vignette at the screen's edges (the
// animator's "GetDamage" state pulses it, and it fades out in real time, so
// a fatal hit's flash also fades while the game is frozen), a camera shake,
// and a kick of the view away from the blow.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Image;
}

class PlayerDamageEffect : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> flash;
    static constexpr float peakAlpha = 0.8f;  // at the rim; the middle stays clear
    static constexpr float fadeSeconds = 0.6f;

    // The shake on a hit: seconds, and metres along the camera's axes.
    static constexpr float shakeSeconds = 0.3f;
    static constexpr float shakeStrength = 0.07f;

    static PlayerDamageEffect* Instance();
    static void PlayAnim();
    // A hit that came from this world position: the flash, the shake and the kick.
    static void Hit(const engine::Vec3& source);
    void Awake() override { instance = this; }

private:
    static inline engine::Ref<PlayerDamageEffect> instance;
};
