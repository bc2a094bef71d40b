#pragma once
// Extras of some hand skins, run at the flick's impact ("OnShelban" of the
// skin's own animator): SkinsAdditionalParticle bursts its particle (petals,
// banknotes ...) outside bonus levels; IceCream bursts sprinkles and, a
// moment later, changes the scoop's flavour (a random texture of its list, on
// the cosmetic random stream).
#include <memory>
#include <vector>

#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Material;
class ParticleSystem;
class Texture;
}

class SkinsAdditionalParticle : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particle;
    void OnShelban();
    void Start() override;
};

class IceCream : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;
    std::vector<std::shared_ptr<engine::Texture>> textures;
    engine::Ref<engine::ParticleSystem> particle;
    int flavour = -1;  // index into textures, once changed

    static constexpr float changeDelay = 0.1f;

    void ChangeView();
    void Start() override;
    void OnDestroy() override;

private:
    DelayCallManager::DelayCallData delayedChange;
};
