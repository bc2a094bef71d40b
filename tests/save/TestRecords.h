/*
 * Declares plain structs and enumerations and passes their members or enumerators to the save
 * macros, which make them readable and writable by the codec. The names given to a macro are the
 * names in the JSON text, in the order listed, so renaming or reordering them changes what the
 * tests compare. Defaulted equality lets the facade tests and the fuzz target check a value
 * against what was read back. Two builders at the end supply filled records.
 */
#pragma once
// Small records shaped like the game's saved records (upgrades, shop, skill,
// sound settings, level result), declared the way owners declare theirs. They
// let the codec and the facade be tested before those services exist.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "flow/LevelResult.h"
#include "save/SaveCodec.h"

namespace testrec {

enum class UpgradeType { FlickPower, SkillCharge, Health };
FLICK_SAVE_ENUM(UpgradeType, FlickPower, SkillCharge, Health)

struct UpgradeLevel {
    UpgradeType upgradeType = UpgradeType::FlickPower;
    int Level = 1;
    bool operator==(const UpgradeLevel&) const = default;
    FLICK_SAVE_FIELDS(UpgradeLevel, upgradeType, Level)
};

struct UpgradeSave {
    std::vector<UpgradeLevel> UpgradeLevels;
    bool operator==(const UpgradeSave&) const = default;
    FLICK_SAVE_FIELDS(UpgradeSave, UpgradeLevels)
};

enum class HandView { Default, Vampire, Robot, Wizard };
FLICK_SAVE_ENUM(HandView, Default, Vampire, Robot, Wizard)

struct ShopItemSave {
    bool GetItem = false;
    int AdWatched = 0;
    bool operator==(const ShopItemSave&) const = default;
    FLICK_SAVE_FIELDS(ShopItemSave, GetItem, AdWatched)
};

struct ShopSave {
    // The enumeration is written with its full scope because a member of this struct has the same
    // name. Inside the struct, a plain HandView would mean that member and not the type.
    std::map<::testrec::HandView, ShopItemSave> ShopItemsNew;
    ::testrec::HandView HandView = ::testrec::HandView::Default;
    // A record made in code carries version 2 unless it is told otherwise, and the facade test
    // expects that number in the stored text.
    int Version = 2;
    bool operator==(const ShopSave&) const = default;
    FLICK_SAVE_FIELDS(ShopSave, ShopItemsNew, HandView, Version)
};

enum class SkillType { None, SuperFlick, Blast };
FLICK_SAVE_ENUM(SkillType, None, SuperFlick, Blast)

struct SkillSave {
    int ChargeCount = 0;
    ::testrec::SkillType SkillType = ::testrec::SkillType::None;
    int LevelCount = 0;
    bool operator==(const SkillSave&) const = default;
    FLICK_SAVE_FIELDS(SkillSave, ChargeCount, SkillType, LevelCount)
};

// A value record: its default is all zero.
struct SoundSettings {
    bool IsCreated = false;
    float soundVolume = 0;
    float musicVolume = 0;
    bool soundEnabled = false;
    bool musicEnabled = false;
    bool vibrationEnabled = false;
    bool operator==(const SoundSettings&) const = default;
    FLICK_SAVE_FIELDS(SoundSettings, IsCreated, soundVolume, musicVolume, soundEnabled, musicEnabled, vibrationEnabled)
};

// The level result is the game's own record.
using ::LevelResult;
using ::EnemyType;

struct QuestSave {
    int CurrentId = 0;
    int Progress = 0;
    bool operator==(const QuestSave&) const = default;
    FLICK_SAVE_FIELDS(QuestSave, CurrentId, Progress)
};

// Every supported kind of field in one record.
struct Everything {
    // Equality compares the two floating-point members with ==, so a record holding NaN would not
    // even equal itself. A round-trip check on this type relies on none being read.
    bool flag = false;
    int number = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    UpgradeType kind = UpgradeType::FlickPower;
    std::optional<UpgradeLevel> maybe;
    std::vector<int> list;
    std::set<std::string> tags;
    // The maps cover integer, string and enumeration keys. JSON object keys are text, so those
    // that are not strings need converting in both directions.
    std::map<int, std::string> byNumber;
    // Iteration order is unspecified here, so two equal records may be written as different texts.
    // Compare the values and not the text.
    std::unordered_map<std::string, int> byName;
    std::map<UpgradeType, std::vector<UpgradeLevel>> byKind;
    bool operator==(const Everything&) const = default;
    FLICK_SAVE_FIELDS(Everything, flag, number, big, ratio, precise, text, kind, maybe, list, tags, byNumber, byName,
                      byKind)
};

inline ShopSave SampleShop() {
    ShopSave shop;
    // The braces fill GetItem and then AdWatched: Default is owned, while Vampire is not owned and
    // has two advertisements counted. The facade test compares the exact text of this record.
    shop.ShopItemsNew[HandView::Default] = {true, 0};
    shop.ShopItemsNew[HandView::Vampire] = {false, 2};
    return shop;
}

inline UpgradeSave SampleUpgrades() {
    // The outer braces build the record, the next pair its vector, and the inner ones a type and
    // level each: FlickPower at 3 and SkillCharge at 1.
    return UpgradeSave{{{UpgradeType::FlickPower, 3}, {UpgradeType::SkillCharge, 1}}};
}

} // namespace testrec
