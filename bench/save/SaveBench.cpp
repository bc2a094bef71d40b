// Cost of the save event and of the save encoding.
//
// SaveEvent/Sqlite writes every record the game keeps (the balance through the
// real ScoreManager, and records shaped like the level counter, last result,
// shop with all 28 skins, skill, sound settings, upgrades and quests) to a real
// prefs.sqlite3, each write committed with a full sync. SaveEvent/Memory is the
// same on the in-memory store: the share of encoding and the key index.
// Encode/Decode report the codec's throughput in bytes of stored text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "save/SaveEvent.h"
#include "save/SaveLoadDataManager.h"
#include "save/TestRecords.h"

namespace {

enum class Skin {
    Default, Vampire, Robot, Wizard, Zombie, Gold, Ice, Fire, Alien, Ninja, Pirate, Knight, Skeleton, Cactus,
    Candy, Lava, Crystal, Neon, Camo, Wood, Stone, Rubber, Ghost, Cyborg, Dragon, Monster, Rainbow, Galaxy
};
FLICK_SAVE_ENUM(Skin, Default, Vampire, Robot, Wizard, Zombie, Gold, Ice, Fire, Alien, Ninja, Pirate, Knight,
                Skeleton, Cactus, Candy, Lava, Crystal, Neon, Camo, Wood, Stone, Rubber, Ghost, Cyborg, Dragon,
                Monster, Rainbow, Galaxy)

struct FullShop {
    std::map<Skin, testrec::ShopItemSave> ShopItemsNew;
    Skin HandView = Skin::Default;
    int Version = 2;
    FLICK_SAVE_FIELDS(FullShop, ShopItemsNew, HandView, Version)
};

FullShop MakeShop() {
    FullShop shop;
    for (const auto& entry : EnumNames(Skin{}))
        shop.ShopItemsNew[entry.value] = {entry.value == Skin::Default, static_cast<int>(entry.value) % 3};
    shop.HandView = Skin::Ice;
    return shop;
}

testrec::LevelResult MakeResult() {
    testrec::LevelResult r;
    r.Version = "0.1.0";
    r.Level = 17;
    r.LevelTime = 64;
    r.ReceiveDollars = 250;
    r.LevelName = "Level18";
    r.LevelNameIndex = "18";
    r.IsComplete = true;
    r.FPS_avg = 119;
    r.FPS_perc1 = 80;
    r.FPS_perc5 = 101;
    return r;
}

struct GameRecords {
    static inline int level = 17;
    static inline std::optional<testrec::LevelResult> result = MakeResult();
    static inline FullShop shop = MakeShop();
    static inline testrec::SkillSave skill{3, testrec::SkillType::SuperFlick, 5};
    static inline testrec::SoundSettings sound{true, 0.8f, 0.5f, true, true, false};
    static inline testrec::UpgradeSave upgrades{{{testrec::UpgradeType::FlickPower, 4},
                                                 {testrec::UpgradeType::SkillCharge, 2},
                                                 {testrec::UpgradeType::Health, 3}}};
    static inline testrec::QuestSave quest{6, 12};

    static void SaveLevel() { Save::SaveLoadDataManager::Save("LevelsManager", level); }
    static void SaveResult() { Save::SaveLoadDataManager::Save("LevelResult", result); }
    static void SaveShop() { Save::SaveLoadDataManager::Save("Shop", shop); }
    static void SaveSkill() { Save::SaveLoadDataManager::Save("Skill", skill); }
    static void SaveSound() { Save::SaveLoadDataManager::Save("SoundSettings", sound); }
    static void SaveUpgrades() { Save::SaveLoadDataManager::Save("UpgradeSave", upgrades); }
    static void SaveQuest() { Save::SaveLoadDataManager::Save("QuestSave", quest); }

    // Changes every record a little, as a level does, so each write has new bytes
    // to commit (SQLite skips rewriting a row whose bytes are unchanged).
    static void Play() {
        ++level;
        ++result->LevelTime;
        ++shop.ShopItemsNew[Skin::Gold].AdWatched;
        ++skill.ChargeCount;
        sound.soundVolume = sound.soundVolume > 0.5f ? 0.25f : 0.75f;
        ++upgrades.UpgradeLevels[0].Level;
        ++quest.Progress;
        StockManager::Add(StockType::Money, 10);
    }

    static void Subscribe() {
        Save::SaveEvent::ResetForTests();
        Save::SaveLoadDataManager::ResetForTests();
        StockManager::ResetForTests();
        ScoreManager::ResetForTests();
        StockManager::Initialization();  // subscribes the balance
        for (auto* routine : {SaveLevel, SaveResult, SaveShop, SaveSkill, SaveSound, SaveUpgrades, SaveQuest})
            Save::SaveEvent::Add(routine);
    }
};

void BM_SaveEventSqlite(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("flick-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    engine::Prefs::Set(engine::SqlitePrefsStore::Open(dir));
    GameRecords::Subscribe();
    Save::SaveEvent::Raise();  // the index is complete from here on, as in a normal run
    for (auto _ : state) {
        GameRecords::Play();
        Save::SaveEvent::Raise();
    }
    state.counters["records"] = static_cast<double>(Save::SaveEvent::Count());
    engine::Prefs::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveEventSqlite)->Name("SaveEvent/Sqlite")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveEventMemory(benchmark::State& state) {
    engine::Prefs::ResetForTests();
    GameRecords::Subscribe();
    Save::SaveEvent::Raise();
    for (auto _ : state) {
        GameRecords::Play();
        Save::SaveEvent::Raise();
    }
    engine::Prefs::ResetForTests();
}
BENCHMARK(BM_SaveEventMemory)->Name("SaveEvent/Memory")->Unit(benchmark::kMicrosecond);

template <class T>
void BM_Encode(benchmark::State& state, T value) {
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Save::Encode(value);
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

template <class T>
void BM_Decode(benchmark::State& state, T value) {
    const std::string text = Save::Encode(value);
    for (auto _ : state) benchmark::DoNotOptimize(Save::Decode<T>(text));
    state.SetBytesProcessed(static_cast<int64_t>(text.size() * state.iterations()));
}

BENCHMARK_CAPTURE(BM_Encode, Shop, MakeShop());
BENCHMARK_CAPTURE(BM_Decode, Shop, MakeShop());
BENCHMARK_CAPTURE(BM_Encode, LevelResult, MakeResult());
BENCHMARK_CAPTURE(BM_Decode, LevelResult, MakeResult());

std::vector<std::string> MakeStrings() {
    std::vector<std::string> v;
    for (int i = 0; i < 200; ++i) v.push_back("name " + std::to_string(i) + " \xC3\xA9t\xC3\xA9 \"quoted\"\n");
    return v;
}
BENCHMARK_CAPTURE(BM_Encode, EscapedStrings, MakeStrings());
BENCHMARK_CAPTURE(BM_Decode, EscapedStrings, MakeStrings());

} // namespace

BENCHMARK_MAIN();
