#pragma once
// Where the screens meet features that are not in the game yet. Each hook is
// empty until its feature plugs in (assigns it at boot); an empty hook does
// what the screens do when that feature is missing, as noted on each. The
// screens also keep a named empty anchor for each such feature's widgets, so
// the feature can parent its own widgets there:
//   start screen: "ShopButtonSlot", "SettingsSlot"
//   end screen:   "NewRewardProgress" (the reward-skin bar, built and kept hidden)
#include <functional>

#include "platform/core/ResetRegistry.h"

struct ScreenSeams {
    // ---- the start screen ----
    // The skin trial offer. Empty: never offered.
    static inline std::function<bool()> CanShowTestSkin;
    static inline std::function<void()> ShowTestSkin;
    // The rate prompt (it ignores repeated calls itself). Empty: never shown.
    static inline std::function<void()> ShowRateGame;
    // The settings panel: whether it is open, and closing it. Empty: never open.
    static inline std::function<bool()> SettingsPanelOpen;
    static inline std::function<void()> CloseSettings;

    // ---- the end screen ----
    // The skin being earned level by level: whether there is one in progress,
    // the number of levels its range spans and how many are done. Empty: none.
    static inline std::function<bool()> HasSkinReward;
    static inline std::function<int()> SkinRewardLevelPool;
    static inline std::function<int()> SkinRewardLevelComplete;
    // Opens the skin reward screen; onBack returns to the end screen. Empty: goes on with onClose.
    static inline std::function<void(std::function<void()> onClose, std::function<void()> onBack)> ShowSkinReward;
    // The reward roll after the end screen. Empty: never shown.
    static inline std::function<bool()> CanShowRewardRoll;
    static inline std::function<void(std::function<void()> onClose)> ShowRewardRoll;

    // Every hook empty again (the test fixture).
    static void ResetForTests() {
        CanShowTestSkin = nullptr;
        ShowTestSkin = nullptr;
        ShowRateGame = nullptr;
        SettingsPanelOpen = nullptr;
        CloseSettings = nullptr;
        HasSkinReward = nullptr;
        SkinRewardLevelPool = nullptr;
        SkinRewardLevelComplete = nullptr;
        ShowSkinReward = nullptr;
        CanShowRewardRoll = nullptr;
        ShowRewardRoll = nullptr;
    }
};
inline const bool screenSeamsReset = engine::ResetRegistry::Add(&ScreenSeams::ResetForTests);
