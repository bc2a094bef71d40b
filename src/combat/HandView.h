#pragma once
// The hand's vocabulary shared by the shop, the skins and the controls: the
// 28 skins (also the shop's item key), the three fun gestures (whose names are
// the animator triggers that play them) and the control schemes.
#include <array>
#include <string>

#include "save/SaveCodec.h"

enum class HandView {
    Default = 0, Vampire = 1, Stickman = 2, Woman = 3, KnittedBandit = 4, Orc = 5, Miki = 6, Miki2 = 7,
    Boxer = 8, NewsMan = 9, LowGravity = 10, ChickenWizard = 11, SheepWizard = 12, NakedHand = 13,
    NakedHand2 = 14, HulkHand = 15, NewsManBlack = 16, IceCream = 17, Flowers = 18, Money = 19,
    Goalkeeper = 20, Freddy = 21, Thanos = 22, Unknown1 = 23, Unknown2 = 24, Unknown3 = 25, Unknown4 = 26,
    Unknown5 = 27,
};
FLICK_SAVE_ENUM(HandView, Default, Vampire, Stickman, Woman, KnittedBandit, Orc, Miki, Miki2, Boxer, NewsMan,
                LowGravity, ChickenWizard, SheepWizard, NakedHand, NakedHand2, HulkHand, NewsManBlack, IceCream,
                Flowers, Money, Goalkeeper, Freddy, Thanos, Unknown1, Unknown2, Unknown3, Unknown4, Unknown5)

inline constexpr int HandViewCount = 28;

// The skin's enumerator name ("Boxer"); "HandView(n)" for a value outside the list.
inline std::string ToString(HandView v) {
    static constexpr std::array<const char*, HandViewCount> names = {
        "Default", "Vampire", "Stickman", "Woman", "KnittedBandit", "Orc", "Miki", "Miki2", "Boxer", "NewsMan",
        "LowGravity", "ChickenWizard", "SheepWizard", "NakedHand", "NakedHand2", "HulkHand", "NewsManBlack",
        "IceCream", "Flowers", "Money", "Goalkeeper", "Freddy", "Thanos", "Unknown1", "Unknown2", "Unknown3",
        "Unknown4", "Unknown5"};
    const int i = static_cast<int>(v);
    if (i < 0 || i >= HandViewCount) return "HandView(" + std::to_string(i) + ")";
    return names[static_cast<size_t>(i)];
}

// The skin of that enumerator name; false for a name that is none.
inline bool ParseHandView(const std::string& name, HandView& out) {
    for (int i = 0; i < HandViewCount; ++i)
        if (ToString(static_cast<HandView>(i)) == name) {
            out = static_cast<HandView>(i);
            return true;
        }
    return false;
}

enum class HandFunAnimationType { GoodJob = 0, RockNRoll = 1, Comeon = 2 };

// The animator trigger of a gesture: its enumerator name.
inline const char* TriggerName(HandFunAnimationType t) {
    switch (t) {
        case HandFunAnimationType::GoodJob: return "GoodJob";
        case HandFunAnimationType::RockNRoll: return "RockNRoll";
        case HandFunAnimationType::Comeon: return "Comeon";
    }
    return "GoodJob";
}

enum class ControllerType { standart = 0, standartPlusTap = 1, tap = 2 };

// The control scheme in force. The game ships with one scheme: aim by
// dragging, wind up on the press, flick on the release.
class ControllerTypeHolder {
public:
    static ControllerType Controller() { return ControllerType::standartPlusTap; }
};
