#pragma once
// The record of one finished level, saved under "LevelResult"; the fields
// stay in this order, which is the order of the stored text.
#include <string>

#include "combat/EnemyType.h"
#include "save/SaveCodec.h"

enum class BonusLevelType { None = 0, Speed = 1 };
FLICK_SAVE_ENUM(BonusLevelType, None, Speed)

struct LevelResult {
    static constexpr const char* SaveKey = "LevelResult";

    std::string Version;
    int Level = 0;
    int LevelTime = 0;
    int ReceiveDollars = 0;
    std::string LevelName;
    std::string LevelNameIndex;
    bool IsComplete = false;
    bool NextLevelBonus = false;
    int FPS_avg = 0;
    int FPS_perc1 = 0;
    int FPS_perc5 = 0;
    EnemyType KilledByEnemyType = EnemyType::Empty;
    int KilledByEnemyId = 0;
    int KilledInZoneId = 0;

    bool operator==(const LevelResult&) const = default;
    FLICK_SAVE_FIELDS(LevelResult, Version, Level, LevelTime, ReceiveDollars, LevelName, LevelNameIndex, IsComplete,
                      NextLevelBonus, FPS_avg, FPS_perc1, FPS_perc5, KilledByEnemyType, KilledByEnemyId,
                      KilledInZoneId)
};
