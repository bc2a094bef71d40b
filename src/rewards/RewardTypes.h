#pragma once
// One reward of the reward roll or the roulette: what kind it is, how many
// coins it pays (the money kinds), which hand skin it gives (Skin), and
// whether the roll will stop on it.
#include <string>

#include "combat/HandView.h"

enum class RewardRouletteType : int { Money = 0, Skin = 1, ExtraMoney = 2, Mystery = 3 };

struct RewardRouletteData {
    RewardRouletteType RewardType = RewardRouletteType::Money;
    int Count = 0;
    ::HandView HandView = ::HandView::Default;
    bool SelectReward = false;
};

inline const char* ToString(RewardRouletteType t) {
    switch (t) {
        case RewardRouletteType::Money: return "Money";
        case RewardRouletteType::Skin: return "Skin";
        case RewardRouletteType::ExtraMoney: return "ExtraMoney";
        case RewardRouletteType::Mystery: return "Mystery";
    }
    return "?";
}
