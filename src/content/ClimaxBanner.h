#pragma once
// The banner over the last fight of a climax level: it hangs rolled up under
// its bar until the rig stops for that fight, then drops open with a burst of
// confetti, and its string of lights blinks while the fight goes on.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Transform;
class ParticleSystem;
}

class ClimaxBanner : public engine::Behaviour {
public:
    // The zone whose waking drops the banner.
    int zoneIndex = 0;
    engine::Ref<engine::Transform> cloth;
    engine::Ref<engine::ParticleSystem> confetti;
    static constexpr float dropSeconds = 0.7f;
    // The rolled-up height of the cloth (a share of its full height).
    static constexpr float rolledUp = 0.06f;

    bool IsOpen() const { return open; }
    void Drop();

    void Start() override;
    void OnDestroy() override;

private:
    bool open = false;
};
