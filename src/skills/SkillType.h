#pragma once
// The skills a player can own, and what a skill offers the catalogue.
#include <functional>
#include <string>

#include "save/SaveCodec.h"

// The names are also text: the analytics id of a used skill and the sprite
// name of its icon.
enum class SkillType : int { None = 0, SuperFlick = 1, TransChick = 2, TransSheep = 3 };
FLICK_SAVE_ENUM(SkillType, None, SuperFlick, TransChick, TransSheep)

inline std::string SkillName(SkillType t) {
    switch (t) {
    case SkillType::None: return "None";
    case SkillType::SuperFlick: return "SuperFlick";
    case SkillType::TransChick: return "TransChick";
    case SkillType::TransSheep: return "TransSheep";
    }
    return "None";
}

// A skill of the level scene: starts, and calls onSkillDone once it has finished.
class ISkill {
public:
    virtual ~ISkill() = default;
    virtual void Action(std::function<void()> onSkillDone) = 0;
};

struct SkillSave {
    static constexpr const char* SaveKey = "Skill";
    int ChargeCount = 0;
    ::SkillType SkillType = ::SkillType::None;
    int LevelCount = 0;  // 1 once a skill was granted; nothing reads it

    FLICK_SAVE_FIELDS(SkillSave, ChargeCount, SkillType, LevelCount)
};
