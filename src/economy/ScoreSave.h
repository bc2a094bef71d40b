#pragma once
// The saved balance (save key "Score").
#include "save/SaveCodec.h"

struct ScoreSave {
    // The player's balance of Money.
    int Count = 0;

    FLICK_SAVE_FIELDS(ScoreSave, Count)
};
