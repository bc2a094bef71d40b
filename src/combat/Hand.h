#pragma once
// The player's hand: which skin is shown (one HandViewHolder per skin, all
// present side by side, exactly one visible), its animator (the flick and the
// gestures), the leg that kicks doors, and the gameplay effects some skins
// switch on at level start.
#include <optional>
#include <vector>

#include "combat/HandView.h"
#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ResetRegistry.h"

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
}

// One skin: which one it is, its animator and the point the super flick's
// charge effect hangs on. Layout: child 0 carries the animator, whose own
// child 0 (the bones with their parts) is shown with the skin; child 1
// carries the skin's body renderer.
class HandViewHolder : public engine::Behaviour {
public:
    ::HandView HandView = ::HandView::Default;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Transform> SuperFlickParticle;
};

// Marks a skin's preview model in the shop's hand display.
class HandViewPreview : public engine::Behaviour {
public:
    ::HandView HandView = ::HandView::Default;
};

class Hand : public engine::Behaviour {
public:
    std::vector<engine::Ref<HandViewHolder>> hands;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::Animator> LegAnimator;
    engine::Ref<HandViewHolder> lastHand;
    bool CanComeonAnimation = true;

    static Hand* Instance();
    // The shown skin's animator; nullptr without a hand or a shown skin.
    static engine::Animator* Animator();
    static engine::Transform* SuperFlickPrepareParticleTransform();
    static void SetHand(::HandView handView);
    static void StartFunAnimation(HandFunAnimationType animationType);
    // One time in four: GoodJob or RockNRoll, equally likely.
    static void StartRandomFunAnimation();
    static void PlayComeonAnimation() { StartFunAnimation(HandFunAnimationType::Comeon); }
    static void PlayPowerUp();
    static void Silence();
    // A developer's choice (--skin): every level starts with this skin shown,
    // whatever the save wears; the saved choice is left as it is.
    static void ForceSkin(std::optional<::HandView> skin) { forcedSkin = skin; }
    static std::optional<::HandView> ForcedSkin() { return forcedSkin; }
    static void ResetForTests() { forcedSkin.reset(); }

    void CheckSuperSkin(int level);
    const std::vector<engine::Ref<HandViewHolder>>& GetHands() const { return hands; }
    HandViewHolder* GetCurrentHand() const { return lastHand.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(::HandView handView);
    static inline engine::Ref<Hand> instance;
    static inline std::optional<::HandView> forcedSkin;
    DelayCallManager::DelayCallData skinCheck;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool handReset = engine::ResetRegistry::Add(&Hand::ResetForTests);
