// The hand skins' extras at the flick: the ice cream's new flavour a moment
// after its sprinkles, and the extra particle, which bonus runs go without.
#include <gtest/gtest.h>

#include "combat/SkinEffects.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class SkinEffectsTest : public testing_support::EngineFixture {
protected:
    static ParticleSystem* Particle(GameObject* on) {
        auto* p = GameObject::Create("Burst", &on->transform())->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->loop = false;
        return p;
    }
};

TEST_F(SkinEffectsTest, IceCreamSprinklesAtOnceAndChangesFlavourATenthOfASecondLater) {
    GameObject* hand = GameObject::Create("Hand");
    auto* ice = hand->AddComponent<IceCream>();
    for (int i = 0; i < 3; ++i) ice->textures.push_back(std::make_shared<Texture>(2, 2));
    auto first = std::make_shared<Texture>(2, 2);
    ice->material = Material::Create();
    ice->material->mainTexture = first;
    ice->particle = Particle(hand);
    Step();
    ice->ChangeView();
    EXPECT_TRUE(ice->particle->isPlaying());
    Step(int(0.08 / kFrame));
    EXPECT_EQ(ice->material->mainTexture, first);
    Step(int(0.04 / kFrame) + 1);
    ASSERT_GE(ice->flavour, 0);
    EXPECT_EQ(ice->material->mainTexture, ice->textures[size_t(ice->flavour)]);
    // No flavours to change to: the scoop keeps its own.
    ice->textures.clear();
    ice->material->mainTexture = first;
    ice->ChangeView();
    Step(int(0.2 / kFrame));
    EXPECT_EQ(ice->material->mainTexture, first);
}

TEST_F(SkinEffectsTest, TheExtraParticlePlaysOnAFlickOutsideBonusRunsOnly) {
    GameObject* hand = GameObject::Create("Hand");
    auto* extra = hand->AddComponent<SkinsAdditionalParticle>();
    extra->particle = Particle(hand);
    Step();
    GameManager::BonusLevelType = BonusLevelType::Speed;
    extra->OnShelban();
    EXPECT_FALSE(extra->particle->isPlaying());
    GameManager::BonusLevelType = BonusLevelType::None;
    extra->OnShelban();
    EXPECT_TRUE(extra->particle->isPlaying());
    // A skin without one does nothing.
    extra->particle.Reset();
    extra->OnShelban();
}

} // namespace
