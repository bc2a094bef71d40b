#pragma once
// Shakes the player's camera (bites, the super flick, explosions). One shake
// at a time: a call while one runs is ignored. A shake that is cut short
// (killed) frees the camera for the next one just as a finished one does.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class CameraShake : public engine::Behaviour {
public:
    bool completeShake = true;
    static constexpr int vibrato = 10;
    static constexpr float randomness = 90;

    static CameraShake* Instance() { return instance.Get(); }
    static void Shake(float duration, const engine::Vec3& strength);

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.Get() == this) instance.Reset();
    }

private:
    static inline engine::Ref<CameraShake> instance;
};
