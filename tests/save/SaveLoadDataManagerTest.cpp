// The save facade: key suffix, key index, raw strings, typed loads with their
// defaults, overrides from a synchronisation, and the back-end operations.
#include <gtest/gtest.h>

#include "economy/ScoreSave.h"
#include "platform/app/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "save/PrefsSaveLoadDataManager.h"
#include "save/SaveLoadDataManager.h"
#include "save/TestRecords.h"
#include "support/LogCapture.h"

using Save::SaveLoadDataManager;
using namespace testrec;

namespace {

// Both the preferences store and the facade keep static state, so the fixture resets the two
// before and after a test. Tests look at the store directly through prefs() to see the exact text
// the facade wrote, not just what it reads back.
class SaveFacade : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::ResetForTests();
        SaveLoadDataManager::ResetForTests();
    }
    void TearDown() override {
        SaveLoadDataManager::ResetForTests();
        engine::Prefs::ResetForTests();
    }
    testing_support::LogCapture log;
    static engine::IPrefsStore& prefs() { return engine::Prefs::Instance(); }
    // The index is a JSON array of the full, suffixed keys. It lies in the same store under its
    // own key, and an absent index reads as empty text.
    static std::string Index() { return prefs().Get("KostulSaveKeys"); }
};

TEST_F(SaveFacade, LevelCounterIsStoredAsJsonUnderSuffixedKeyAndIndexedOnce) {
    SaveLoadDataManager::Save("LevelsManager", 5);
    EXPECT_EQ(prefs().Get("LevelsManagerSave"), "5");
    EXPECT_FALSE(prefs().HasKey("LevelsManager"));
    EXPECT_EQ(Index(), R"(["LevelsManagerSave"])");

    // A second save under the same key replaces the value but must not list the key again.
    SaveLoadDataManager::Save("LevelsManager", 6);
    EXPECT_EQ(prefs().Get("LevelsManagerSave"), "6");
    EXPECT_EQ(Index(), R"(["LevelsManagerSave"])");
    EXPECT_EQ(SaveLoadDataManager::Load<int>("LevelsManager"), 6);
}

TEST_F(SaveFacade, FirstStartIndexListsKeysInOrderOfFirstWriting) {
    SaveLoadDataManager::Save("Score", ScoreSave{});
    SaveLoadDataManager::Save("SoundSettings", SoundSettings{});
    SaveLoadDataManager::Save("Shop", SampleShop());
    SaveLoadDataManager::Save("Skill", SkillSave{});
    // Score is written a second time with another value. Its entry stays first in the index,
    // because a key keeps the place of its first writing.
    SaveLoadDataManager::Save("Score", ScoreSave{3});
    EXPECT_EQ(Index(), R"(["ScoreSave","SoundSettingsSave","ShopSave","SkillSave"])");
    EXPECT_EQ(prefs().Get("ShopSave"),
              R"({"ShopItemsNew":{"Default":{"GetItem":true,"AdWatched":0},"Vampire":{"GetItem":false,"AdWatched":2}},"HandView":"Default","Version":2})");
    EXPECT_EQ(prefs().Get("SkillSave"), R"({"ChargeCount":0,"SkillType":"None","LevelCount":0})");
    // The suffix is added without looking at the key, so UpgradeSave becomes UpgradeSaveSave.
    // Before the first save, that key reads as empty text.
    EXPECT_EQ(prefs().Get("UpgradeSaveSave"), "");
    SaveLoadDataManager::Save("UpgradeSave", SampleUpgrades());
    EXPECT_TRUE(prefs().HasKey("UpgradeSaveSave"));
}

TEST_F(SaveFacade, StringsAreStoredUnchanged) {
    // Strings skip the JSON encoder: the quotes are not escaped, no outer quotes are added, and
    // the two bytes of the accented letter stay as they are.
    SaveLoadDataManager::Save("Name", std::string("say \"hi\" \xC3\xA9"));
    // A literal has to take the same raw path as std::string. Encoded as JSON it would be stored
    // with quotes around it.
    SaveLoadDataManager::Save("Literal", "plain");
    EXPECT_EQ(prefs().Get("NameSave"), "say \"hi\" \xC3\xA9");
    EXPECT_EQ(prefs().Get("LiteralSave"), "plain");
    EXPECT_EQ(SaveLoadDataManager::Load("Name"), "say \"hi\" \xC3\xA9");
    EXPECT_EQ(SaveLoadDataManager::Load<std::string>("Literal"), "plain");
    EXPECT_EQ(Index(), R"(["NameSave","LiteralSave"])");
}

TEST_F(SaveFacade, MissingKeysLoadAsTheDefault) {
    EXPECT_EQ(SaveLoadDataManager::Load("Nothing"), "");
    EXPECT_EQ(SaveLoadDataManager::Load<int>("Nothing"), 0);
    // Asking for an optional tells an absent record from one full of defaults. Asking for the
    // plain type, as with SoundSettings below, cannot tell the two apart.
    EXPECT_FALSE(SaveLoadDataManager::Load<std::optional<ShopSave>>("Nothing").has_value());
    EXPECT_EQ(SaveLoadDataManager::Load<SoundSettings>("Nothing"), SoundSettings{});
    EXPECT_TRUE(engine::Log::Captured().empty()) << "a missing key is not an error";
}

TEST_F(SaveFacade, UnreadableValueLoadsAsDefaultWithAnErrorLogged) {
    prefs().Set("ShopSave", "not json at all");
    // This text is valid JSON of the wrong kind, an object where an int is asked for, while the
    // one above is not JSON at all. Both have to end in the default instead of an exception
    // reaching the caller.
    prefs().Set("LevelsManagerSave", "{\"a\":1}");
    EXPECT_FALSE(SaveLoadDataManager::Load<std::optional<ShopSave>>("Shop").has_value());
    EXPECT_EQ(SaveLoadDataManager::Load<int>("LevelsManager"), 0);
    EXPECT_NE(engine::Log::Captured().find("Error"), std::string::npos);
    EXPECT_EQ(prefs().Get("ShopSave"), "not json at all") << "the store itself deletes nothing";
}

TEST_F(SaveFacade, NullRecordIsWrittenAndReadAsAbsent) {
    // An empty optional is stored as the text null, so the key exists in the store and yet loads
    // as no value.
    SaveLoadDataManager::Save("LevelResult", std::optional<LevelResult>{});
    EXPECT_EQ(prefs().Get("LevelResultSave"), "null");
    EXPECT_FALSE(SaveLoadDataManager::Load<std::optional<LevelResult>>("LevelResult").has_value());
}

TEST_F(SaveFacade, EnumerationFieldsRoundTripByName) {
    // Blast is the third enumerator, with the value 2, but the text holds its name. Reordering the
    // enumerators therefore leaves old saves readable, while renaming one does not.
    SkillSave skill{4, SkillType::Blast, 2};
    SaveLoadDataManager::Save("Skill", skill);
    EXPECT_EQ(prefs().Get("SkillSave"), R"({"ChargeCount":4,"SkillType":"Blast","LevelCount":2})");
    EXPECT_EQ(SaveLoadDataManager::Load<std::optional<SkillSave>>("Skill"), skill);
}

TEST_F(SaveFacade, UnreadableIndexCountsAsEmpty) {
    // The array breaks off after its first entry. The index is dropped as a whole, so ScoreSave is
    // not rescued from it and the next save starts a new list.
    prefs().Set("KostulSaveKeys", "[\"ScoreSave\",");
    SaveLoadDataManager::Save("Quest", QuestSave{});
    EXPECT_EQ(Index(), R"(["QuestSave"])");
}

TEST_F(SaveFacade, OverridesWinOnLoadUntilTheNextSynchronisation) {
    SaveLoadDataManager::Save("Quest", QuestSave{1, 2});
    int completions = 0;
    SaveLoadDataManager::SyncSave([&] { ++completions; });
    // Synchronised values come under the plain key, Quest, where the store uses QuestSave. The
    // extra spaces show that a value is compacted before Load returns it.
    SaveLoadDataManager::OnSyncComplete(std::map<std::string, std::string>{
        {"Quest", " { \"CurrentId\" : 7 , \"Progress\" : 1 } "}, {"Broken", "{"}});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SaveLoadDataManager::Load("Quest"), R"({"CurrentId":7,"Progress":1})");
    EXPECT_EQ(SaveLoadDataManager::Load("Broken"), "") << "an invalid synchronised value is left out";

    // Saving does not lift the override: the store now holds 3 and 4, while Load still answers
    // with the synchronised 7 and 1.
    SaveLoadDataManager::Save("Quest", QuestSave{3, 4});
    EXPECT_EQ(prefs().Get("QuestSave"), R"({"CurrentId":3,"Progress":4})") << "saving still writes the store";
    EXPECT_EQ(SaveLoadDataManager::Load<QuestSave>("Quest"), (QuestSave{7, 1}));

    // A result without data drops the earlier overrides, so the stored 3 and 4 show again. The
    // completion count stays at 1 because no new SyncSave was made.
    SaveLoadDataManager::OnSyncComplete(std::nullopt);
    EXPECT_EQ(completions, 1) << "the completion runs once and is forgotten";
    EXPECT_EQ(SaveLoadDataManager::Load<QuestSave>("Quest"), (QuestSave{3, 4}));
}

TEST_F(SaveFacade, RemoveKeyAndClearAllReachTheStore) {
    SaveLoadDataManager::Save("Score", ScoreSave{5});
    SaveLoadDataManager::Save("Quest", QuestSave{});
    SaveLoadDataManager::RemoveKey("Score");
    EXPECT_FALSE(prefs().HasKey("ScoreSave"));
    EXPECT_TRUE(prefs().HasKey("QuestSave"));
    SaveLoadDataManager::ClearAll();
    EXPECT_FALSE(prefs().HasKey("QuestSave"));
    // Clearing takes the index away too, so no list of keys that are gone stays behind.
    EXPECT_FALSE(prefs().HasKey("KostulSaveKeys"));
}

TEST_F(SaveFacade, PrefsBackEndRemovesListedKeysOnly) {
    Save::PrefsSaveLoadDataManager backEnd;
    // The back-end gets full keys and adds no suffix of its own; that is the facade's part.
    for (const char* k : {"aSave", "bSave", "cSave"}) backEnd.Save(k, "1");
    // An empty list must remove nothing and not be taken as a request to remove everything.
    backEnd.RemoveKeys({});
    EXPECT_EQ(backEnd.Load("aSave"), "1");
    // The key zSave was not stored, so a listed key that is absent has to be passed over. The key
    // bSave is stored but not listed, and it stays.
    backEnd.RemoveKeys({"aSave", "cSave", "zSave"});
    EXPECT_EQ(backEnd.Load("aSave"), "");
    EXPECT_EQ(backEnd.Load("bSave"), "1");
    EXPECT_EQ(backEnd.Load("cSave"), "");
}

// A back-end that records calls, to check the facade's use of it.
class RecordingBackEnd : public Save::ISaveLoadDataManager {
public:
    std::vector<std::string> calls;
    std::map<std::string, std::string> data;
    void Save(const std::string& key, const std::string& value) override {
        calls.push_back("Save " + key);
        data[key] = value;
    }
    std::string Load(const std::string& key) override {
        calls.push_back("Load " + key);
        // The count check comes first because operator[] on a map would insert an empty entry for
        // a key that is missing.
        return data.count(key) ? data[key] : "";
    }
    // The three removing calls are recorded but leave the data as it is, since the test looks at
    // the order of calls and not at their effect.
    void RemoveKey(const std::string& key) override { calls.push_back("RemoveKey " + key); }
    void ClearAll() override { calls.push_back("ClearAll"); }
    void RemoveKeys(const std::vector<std::string>&) override { calls.push_back("RemoveKeys"); }
};

TEST_F(SaveFacade, InstalledBackEndReceivesSuffixedKeysAndTheIndex) {
    auto backEnd = std::make_unique<RecordingBackEnd>();
    // Ownership moves to the facade on the next line, so this plain pointer is kept to read the
    // calls afterwards. It is valid as long as the facade holds the back-end.
    auto* raw = backEnd.get();
    SaveLoadDataManager::SetDataSaver(std::move(backEnd));
    SaveLoadDataManager::Save("Score", 1);
    SaveLoadDataManager::Load("Score");
    SaveLoadDataManager::RemoveKey("Score");
    // Save writes the value first, then reads the index and writes it back with the new key. Load
    // and RemoveKey touch just the key they were given; removing does not rewrite the index.
    EXPECT_EQ(raw->calls, (std::vector<std::string>{"Save ScoreSave", "Load KostulSaveKeys", "Save KostulSaveKeys",
                                                    "Load ScoreSave", "RemoveKey ScoreSave"}));
    EXPECT_FALSE(prefs().HasKey("ScoreSave"));
}

} // namespace
