#pragma once
// The level end screen. Until the screen itself is built, no instance exists
// in the interface, and ShowPanel does what the flow expects of a missing
// screen: it calls its continuation (prepare the next level) at once, after
// the skin reward offer when a completed level filled the reward bar. The
// revive offer cannot be shown without the screen either: until it exists an
// offer counts as declined, and declining ends the level as failed.
#include <functional>

#include "flow/GameManager.h"
#include "flow/LevelResult.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "shop/SkinRewardPanel.h"

class GameOverPanel : public engine::Behaviour {
public:
    static GameOverPanel* Instance() { return engine::FindObjectOfType<GameOverPanel>(); }
    static void ShowPanel(std::function<void()> onClose, const LevelResult& result) {
        if (GameOverPanel* p = Instance())
            p->Show(std::move(onClose), result);
        else if (result.IsComplete)
            SkinRewardPanel::OfferIfDue(std::move(onClose));  // the reward bar's end, without the screen
        else if (onClose)
            onClose();
    }
    virtual void Show(std::function<void()> onClose, const LevelResult& /*result*/) {
        if (onClose) onClose();
    }
    // Offers a revive for a rewarded advertisement; onRevive runs when one was watched.
    virtual void ShowRevivePanel(std::function<void()> onRevive) {
        (void)onRevive;
        DeclineRevive();
    }
    // The offer was turned down (or could not be made): the level ends as failed.
    static void DeclineRevive() { GameManager::FinishLevel(); }
};
