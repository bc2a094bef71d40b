/*
 * Hooks two hand-skin extras to the flick's impact event, which each receives through the Animator
 * on its own object or a parent. Start registers the callback, and without an Animator the
 * component simply stays idle. IceCream also owns a delayed call, which it replaces on every
 * impact and cancels when destroyed.
 */
#include "combat/SkinEffects.h"

#include "flow/GameManager.h"
#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/Animator.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {
// The skin's animator object, where the flick's clip events land.
GameObject* EventObject(Component& c) {
    Animator* a = c.gameObject().GetComponentInParent<Animator>();
    return a ? &a->gameObject() : nullptr;
}
} // namespace

void SkinsAdditionalParticle::Start() {
    if (GameObject* go = EventObject(*this)) AnimationEventHandlers::For(*go).Add("OnShelban", [this] { OnShelban(); }, this);
}

void SkinsAdditionalParticle::OnShelban() {
    if (GameManager::BonusLevelType != BonusLevelType::None) return;
    if (ParticleSystem* p = particle.Get()) p->Play();
}

void IceCream::Start() {
    if (GameObject* go = EventObject(*this)) AnimationEventHandlers::For(*go).Add("OnShelban", [this] { ChangeView(); }, this);
}

void IceCream::OnDestroy() { delayedChange.Cancel(); }

void IceCream::ChangeView() {
    if (ParticleSystem* p = particle.Get()) p->Play();
    // The delayed call checks a Ref because the scoop may be gone by then. Cancelling first means
    // two impacts within 0.1 s give one change of flavour.
    Ref<IceCream> self(this);
    delayedChange.Cancel();
    delayedChange = DelayCallManager::DelayCall(
        [self] {
            IceCream* ice = self.Get();
            if (!ice || ice->textures.empty() || !ice->material) return;
            ice->flavour = Random::CosmeticRange(0, int(ice->textures.size()));
            ice->material->mainTexture = ice->textures[size_t(ice->flavour)];
        },
        changeDelay);
}
