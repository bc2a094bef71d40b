#pragma once
// The skin trial: on the event levels the start screen offers a special hand
// for that one level (free on the early ones, for an advertisement later).
// The hand is worn, never owned: once a different level is prepared the skin
// the player chose in the shop is put back. Replays of the same level keep it.
#include <array>
#include <map>

#include "combat/HandView.h"
#include "platform/core/ResetRegistry.h"

class TestSkinManager {
public:
    static constexpr std::array<::HandView, 5> TestSkins = {::HandView::SheepWizard, ::HandView::LowGravity,
                                                             ::HandView::NakedHand, ::HandView::HulkHand,
                                                             ::HandView::ChickenWizard};
    // Level id → trial hand (the keys are the catalogue's event levels).
    static const std::map<int, ::HandView>& testSkins();

    // Not on a bonus level; otherwise when the current level's id is an event level.
    static bool CanShowPanel();
    // Free up to the fifth event level's index.
    static bool IsFree();
    static ::HandView GetSkin();

    // Puts the trial hand on for the current level (nothing is stored or owned)
    // and watches the level preparation to take it off again.
    static void WearTrialSkin();
    // The hand worn by the trial, or Default when none is on.
    static ::HandView TrialSkin() { return trialSkin; }
    static void OnPrepareLevel(int level);

    static void ResetForTests();

private:
    static inline int level = -1;
    static inline ::HandView trialSkin = ::HandView::Default;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool testSkinManagerReset = engine::ResetRegistry::Add(&TestSkinManager::ResetForTests);
