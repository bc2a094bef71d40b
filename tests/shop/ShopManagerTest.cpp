// The skin catalogue and ownership, the skin reward progress and the skin
// trial: what a first start owns, how advertisements unlock, when the shop's
// badge is raised, which skin is the reward, and how a trial hand comes off.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "combat/Hand.h"
#include "content/HandPrefab.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/kit/AnalyticsLog.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/MeshRenderer.h"
#include "flow/ServiceBoot.h"
#include "save/SaveEvent.h"
#include "shop/SpriteManager.h"
#include "support/LogCapture.h"
#include "shop/ShopManager.h"
#include "shop/SkinRewardManager.h"
#include "shop/TestSkinManager.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {

// Gives a test a started shop with its files in a temporary directory. Stored and Worn look at
// what is saved, Shown at the hand in the scene, and Unlocks at the analytics log. Comparing them
// tells a skin that is merely shown from one that is also stored.
class ShopTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The data directory is changed before the shop starts, so what the shop writes below it
        // lands in the temporary directory.
        App::SetDataDir(dir.path() / "data");
        ShopManager::Initialization();
    }
    // Parsing throws on empty text, so a test that reads a record which was not stored fails here.
    static json Stored() { return json::parse(Prefs::Instance().Get("ShopSave")); }
    static std::string Worn() { return ToString(ShopManager::GetCurrentSkinFromSave()); }
    // Unlock reports in the analytics log, by skin sprite.
    static int Unlocks(const std::string& sprite) {
        int n = 0;
        std::ifstream in(kit::AnalyticsLog::FilePath());
        // The log holds one JSON object per line. If the file does not exist the loop does not run
        // and the count is 0, so a test may ask before anything was reported.
        for (std::string line; std::getline(in, line);) {
            json l = json::parse(line);
            if (l["name"] == "unlock" && l["parameters"]["content_id"] == sprite) ++n;
        }
        return n;
    }
    // A level scene's hand under a camera, awake and started as after the boot scene.
    Hand* MakeHand() {
        GameObject* cam = GameObject::Create("Camera");
        Hand* h = content::MakeHand(&cam->transform());
        // The flag is up just for the step in which the new hand starts, which makes it start as
        // if the boot scene had run. It goes back to false before the test continues.
        ApplicationLoader::IsLoaded = true;
        Step();
        ApplicationLoader::IsLoaded = false;
        return h;
    }
    static HandView Shown(Hand* h) {
        HandViewHolder* c = h->GetCurrentHand();
        // Unknown5 stands for no hand at all, so a missing hand fails the comparison with a real
        // skin instead of dereferencing null.
        return c ? c->HandView : HandView::Unknown5;
    }
    testutil::TempDir dir;
};

TEST_F(ShopTest, FirstStartOwnsOnlyTheDefaultHandAndStoresVersionTwo) {
    const json s = Stored();
    EXPECT_EQ(s["Version"], 2);
    EXPECT_EQ(s["HandView"], "Default");
    // The record has to hold an entry for the whole catalogue and not just for the owned skin, so
    // the sizes are compared before the entries are looked up.
    ASSERT_EQ(s["ShopItemsNew"].size(), ShopManager::GetShopDataNew().size());
    for (const ShopItemData& d : ShopManager::GetShopDataNew()) {
        const json& item = s["ShopItemsNew"][ToString(d.HandView)];
        EXPECT_EQ(item["GetItem"], d.HandView == HandView::Default) << ToString(d.HandView);
        EXPECT_EQ(item["AdWatched"], 0);
    }
    EXPECT_EQ(ShopManager::GetShopDataNew().size(), 18u);
}

TEST_F(ShopTest, ARecordOfAnotherVersionOrUnreadableTextStartsAfresh) {
    // The three texts are an older version, a record without a version, and a text cut off in the
    // middle of a value. All of them claim that Vampire is owned, so any part that survived the
    // load would show up below.
    const char* cases[] = {
        R"({"ShopItemsNew":{"Vampire":{"GetItem":true,"AdWatched":1}},"HandView":"Vampire","Version":1})",
        R"({"ShopItemsNew":{"Vampire":{"GetItem":true,"AdWatched":1}},"HandView":"Vampire"})",
        R"({"ShopItemsNew":{"Vampire":{"GetItem":tr)",
    };
    for (const char* text : cases) {
        Prefs::Instance().Set("ShopSave", text);
        ShopManager::LoadSave();
        EXPECT_FALSE(ShopManager::IsOwned(HandView::Vampire)) << text;
        EXPECT_TRUE(ShopManager::IsOwned(HandView::Default)) << text;
        EXPECT_EQ(Worn(), "Default") << text;
        // The fresh record is written back during the load itself; no save event is raised here.
        EXPECT_EQ(Stored()["Version"], 2) << text;
    }
}

TEST_F(ShopTest, AVersionTwoRecordIsKeptAndAMissingSkinGetsDefaults) {
    // The record names two skins of the catalogue. Thanos is not among them and must read as not
    // owned with no advertisements, while the two listed entries are kept.
    Prefs::Instance().Set("ShopSave", R"({"ShopItemsNew":{"Default":{"GetItem":true,"AdWatched":0},)"
                                      R"("Money":{"GetItem":true,"AdWatched":1}},"HandView":"Money","Version":2})");
    ShopManager::LoadSave();
    EXPECT_TRUE(ShopManager::IsOwned(HandView::Money));
    EXPECT_EQ(Worn(), "Money");
    EXPECT_EQ(ShopManager::GetSave(HandView::Thanos).AdWatched, 0);
    EXPECT_FALSE(ShopManager::GetSave(HandView::Thanos).GetItem);
}

TEST_F(ShopTest, FifteenAdvertisementsUnlockTheNakedHandOnceAndEachIsStoredAtOnce) {
    Hand* hand = MakeHand();
    int purchases = 0;
    ShopManager::OnPurchaseShopItem.Add([&](HandView v) {
        EXPECT_EQ(v, HandView::NakedHand);
        ++purchases;
    });
    // NakedHand costs 15 advertisements. The loop makes 14 calls, with the stored count going from
    // 1 to 14, and none of them may change the worn skin, report an unlock or announce a purchase.
    for (int i = 1; i < 15; ++i) {
        ShopManager::SetNewHand(HandView::NakedHand);
        // Stored before any save event: a crash now keeps the advertisement.
        EXPECT_EQ(Stored()["ShopItemsNew"]["NakedHand"]["AdWatched"], i);
        EXPECT_EQ(Stored()["ShopItemsNew"]["NakedHand"]["GetItem"], false);
        EXPECT_EQ(Worn(), "Default");
        EXPECT_EQ(Shown(hand), HandView::Default);
    }
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(Unlocks("NakedHand"), 0);
    // The fifteenth call does everything at once: it owns the skin, stores and wears it, changes
    // the hand in the scene, and sends one purchase event and one unlock report.
    ShopManager::SetNewHand(HandView::NakedHand);
    EXPECT_TRUE(ShopManager::IsOwned(HandView::NakedHand));
    EXPECT_EQ(Worn(), "NakedHand");
    EXPECT_EQ(Stored()["HandView"], "NakedHand");
    EXPECT_EQ(Shown(hand), HandView::NakedHand);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(Unlocks("NakedHand"), 1);
}

TEST_F(ShopTest, OneAdvertisementUnlocksCostOneSkinsAndTheFreeEpicOne) {
    const HandView skins[] = {HandView::Stickman, HandView::Miki2, HandView::Vampire};
    for (HandView v : skins) {
        ShopManager::SetNewHand(v);
        EXPECT_TRUE(ShopManager::IsOwned(v)) << ToString(v);
        EXPECT_EQ(Worn(), ToString(v));
    }
}

TEST_F(ShopTest, PuttingOnAnOwnedSkinOnlyChangesTheWornSkin) {
    ShopManager::SetNewHand(HandView::Woman);
    // Woman was bought by the line above, so this puts Default back on. The listener is added
    // after both calls and therefore does not count that purchase.
    ShopManager::SetNewHand(HandView::Default);
    int purchases = 0;
    ShopManager::OnPurchaseShopItem.Add([&](HandView) { ++purchases; });
    // The purchase above has already been reported, so the count is compared with this value and
    // not with zero.
    const int before = Unlocks("WomanHand");
    ShopManager::SetNewHand(HandView::Woman);
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(Unlocks("WomanHand"), before);
    EXPECT_EQ(Stored()["HandView"], "Woman");
    EXPECT_EQ(Stored()["ShopItemsNew"]["Woman"]["AdWatched"], 1) << "an owned skin counts no more advertisements";
}

TEST_F(ShopTest, SkinsOutsideTheCatalogueAreADefinedError) {
    // These values exist in the enumeration but have no catalogue entry. Callers that may meet
    // them should ask InCatalogue first, since GetShopData throws.
    for (HandView v : {HandView::Orc, HandView::HulkHand, HandView::SheepWizard, HandView::Unknown3}) {
        EXPECT_FALSE(ShopManager::InCatalogue(v));
        EXPECT_THROW(ShopManager::GetShopData(v), UnknownShopItem) << ToString(v);
    }
    // Sprite names do not follow the skin names: LowGravity uses RobotHand. Take the sprite from
    // the catalogue and do not build it from the skin's name.
    EXPECT_EQ(ShopManager::GetShopData(HandView::LowGravity).Sprite, "RobotHand");
}

TEST_F(ShopTest, TheBadgeIsRaisedOnceWhenALevelOpensASkinAndNeverAtLevelZero) {
    // Rows pair a level with the expected number of badge events. Levels 1, 4 and 100 open no
    // skin, and level 0 stays silent too.
    const struct {
        int level, raised;
    } table[] = {{0, 0}, {1, 0}, {2, 1}, {4, 0}, {5, 1}, {11, 1}, {36, 1}, {99, 1}, {100, 0}};
    for (const auto& row : table) {
        int raised = 0;
        // The listener of the previous row holds a reference to a counter that has gone out of
        // scope. Without this call the next invocation would write through it.
        ShopManager::OnShopPanelChange.Clear();
        ShopManager::OnShopPanelChange.Add([&] { ++raised; });
        GameManager::OnPrepareLevel.Invoke(row.level);
        EXPECT_EQ(raised, row.raised) << "level " << row.level;
    }
}

TEST_F(ShopTest, InitialisingTwiceSubscribesOnce) {
    // SetUp has already initialised the shop once. If this second call subscribed again, level 5
    // would raise the badge twice and the save event would count two routines.
    ShopManager::Initialization();
    int raised = 0;
    ShopManager::OnShopPanelChange.Add([&] { ++raised; });
    GameManager::OnPrepareLevel.Invoke(5);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(::Save::SaveEvent::Count(), 1u);
}

TEST_F(ShopTest, TheHandWearsTheSavedSkinWhenItStartsFromTheBootScene) {
    // The skin is saved before there is a hand in the scene, so the hand has to take it from the
    // record when it starts.
    ShopManager::SetNewHand(HandView::Stickman);
    Hand* hand = MakeHand();
    EXPECT_EQ(Shown(hand), HandView::Stickman);
}

TEST_F(ShopTest, TheFirstStartWritesTheRecordsInBootOrder) {
    // SetUp has already stored a shop record. Both the store and the shop's own state are wiped so
    // that booting the services writes the key index from nothing.
    Prefs::ResetForTests();
    ShopManager::ResetForTests();
    ServiceBoot::InitializeServices();
    const json keys = json::parse(Prefs::Instance().Get("KostulSaveKeys"));
    // Gives a key's position in the index, or -1 when it is not listed. The two assertions below
    // keep a missing key from passing the order check, since -1 is less than any position.
    auto at = [&](const std::string& k) {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == k) return int(i);
        return -1;
    };
    ASSERT_GE(at("ShopSave"), 0) << keys.dump();
    ASSERT_GE(at("SkillSave"), 0) << keys.dump();
    EXPECT_LT(at("ShopSave"), at("SkillSave")) << keys.dump();
    EXPECT_EQ(Stored()["HandView"], "Default");
}

TEST_F(ShopTest, AnUnknownSpriteNameIsLoggedAndGivesNothing) {
    testing_support::LogCapture log;
    for (const char* name : {"", "NoSuchHand_Siluet"}) {
        EXPECT_EQ(SpriteManager::GetSprite(name), nullptr);
        EXPECT_NE(log.Text().find(std::string("No sprite ") + name), std::string::npos) << log.Text();
    }
    EXPECT_TRUE(SpriteManager::Has("ThanosHand_Siluet"));
    // A catalogue sprite needs three pictures: the plain one, the silhouette and the white one.
    // With a skin added to the catalogue, this fails until all three can be found.
    for (const ShopItemData& d : ShopManager::GetShopDataNew())
        for (const char* suffix : {"", "_Siluet", "_White"})
            EXPECT_TRUE(SpriteManager::Has(d.Sprite + suffix)) << d.Sprite << suffix;
}

// ---------------------------------------------------------------- skin reward

TEST_F(ShopTest, TheRewardSkinFollowsTheLevelAndWhatIsOwned) {
    // Pool is the number of levels the bar spans and done how many of them are complete. For
    // IceCream the pool is 6: level 6 has 1 done, and 100 / 6 is cut down to 16 percent; level 11
    // has 6 done, so 100 percent and ready. With a pool of 0, as at levels 0 and 120, the
    // percentage is 0 and nothing is ready, whatever done says.
    const struct {
        int level;
        std::vector<HandView> owned;
        HandView reward;
        int pool, done, percent;
        bool ready;
    } table[] = {
        {1, {}, HandView::Boxer, 2, 1, 50, false},
        {2, {}, HandView::Boxer, 2, 2, 100, true},
        {2, {HandView::Boxer}, HandView::NewsMan, 3, 0, 0, false},
        {0, {}, HandView::Stickman, 0, 0, 0, false},
        {6, {}, HandView::IceCream, 6, 1, 16, false},
        {11, {}, HandView::IceCream, 6, 6, 100, true},
        {11, {HandView::IceCream}, HandView::Money, 4, 0, 0, false},
        {120, {}, HandView::Default, 0, 120, 0, false},
    };
    for (const auto& row : table) {
        // Starts from the default record again, so skins owned in an earlier row do not change
        // which one is offered in this row.
        ShopManager::CreateDefaultSave();
        // One call is enough to own the skins named in the table, since they cost a single
        // advertisement.
        for (HandView v : row.owned) ShopManager::SetNewHand(v);
        LevelsManager::SetCurrentLevel(row.level);
        const std::string at = "level " + std::to_string(row.level);
        EXPECT_EQ(SkinRewardManager::GetSkinRewardHandView(), row.reward) << at;
        EXPECT_EQ(SkinRewardManager::GetLevelPool(), row.pool) << at;
        EXPECT_EQ(SkinRewardManager::GetLevelComplete(), row.done) << at;
        EXPECT_EQ(SkinRewardManager::ProgressPercent(), row.percent) << at;
        EXPECT_EQ(SkinRewardManager::IsRewardReady(), row.ready) << at;
    }
}

TEST_F(ShopTest, TakingTheRewardOwnsWearsAndReportsItOnce) {
    Hand* hand = MakeHand();
    LevelsManager::SetCurrentLevel(5);
    ASSERT_EQ(SkinRewardManager::GetSkinRewardHandView(), HandView::NewsMan);
    int given = 0;
    SkinRewardManager::OnGetSkinReward.Add([&](HandView v) {
        EXPECT_EQ(v, HandView::NewsMan);
        ++given;
    });
    int purchases = 0;
    ShopManager::OnPurchaseShopItem.Add([&](HandView) { ++purchases; });
    // Taking the reward counts one advertisement, owns and wears the skin and reports the unlock,
    // like a purchase. It announces itself through OnGetSkinReward, however, and the purchase
    // event stays silent.
    SkinRewardManager::SetNewRewardSkin();
    EXPECT_TRUE(ShopManager::IsOwned(HandView::NewsMan));
    EXPECT_EQ(Stored()["ShopItemsNew"]["NewsMan"]["AdWatched"], 1);
    EXPECT_EQ(Shown(hand), HandView::NewsMan);
    EXPECT_EQ(given, 1);
    EXPECT_EQ(purchases, 0);
    // The report carries the sprite name, NewsmanHand, whose spelling differs from the skin's
    // name, NewsMan.
    EXPECT_EQ(Unlocks("NewsmanHand"), 1);
    // The next candidate takes over at once.
    EXPECT_EQ(SkinRewardManager::GetSkinRewardHandView(), HandView::IceCream);
}

// ---------------------------------------------------------------- skin trial

TEST_F(ShopTest, TrialOffersFollowTheEventLevels) {
    // Whether a trial is offered and whether it is free are separate answers: level 4 has no offer
    // and still counts as free, while levels 21 and 36 have an offer that is not free. SheepWizard
    // is offered although it is outside the catalogue.
    const struct {
        int level;
        bool offered, free;
        HandView skin;
    } table[] = {{3, true, true, HandView::SheepWizard},   {4, false, true, HandView::Default},
                 {10, true, true, HandView::NakedHand},    {17, true, true, HandView::ChickenWizard},
                 {21, true, false, HandView::SheepWizard}, {36, true, false, HandView::LowGravity}};
    for (const auto& row : table) {
        LevelsManager::SetCurrentLevel(row.level);
        const std::string at = "level " + std::to_string(row.level);
        EXPECT_EQ(TestSkinManager::CanShowPanel(), row.offered) << at;
        EXPECT_EQ(TestSkinManager::IsFree(), row.free) << at;
        // The skin is compared just for levels with an offer, so the skin in the row for level 4
        // is a placeholder.
        if (row.offered) EXPECT_EQ(TestSkinManager::GetSkin(), row.skin) << at;
    }
    LevelsManager::SetCurrentLevel(3);
    // Level 3 was offered in the table, so the bonus type is the one thing that can turn the offer
    // off here. The type is static and is put back below; a failed EXPECT does not end the test,
    // so that line is still reached.
    GameManager::BonusLevelType = BonusLevelType::Speed;
    EXPECT_FALSE(TestSkinManager::CanShowPanel()) << "a bonus level gets no offer";
    GameManager::BonusLevelType = BonusLevelType::None;
}

TEST_F(ShopTest, ATrialHandStaysForReplaysAndComesOffOnTheNextLevel) {
    // The worn skin is set to something other than Default, so the end of the trial shows a return
    // to the saved skin and not merely to the default one.
    ShopManager::SetNewHand(HandView::Woman);
    Hand* hand = MakeHand();
    Hand::SetHand(HandView::Woman);
    LevelsManager::SetCurrentLevel(10);
    TestSkinManager::WearTrialSkin();
    TestSkinManager::WearTrialSkin();  // taken again on a replay: still one listener
    EXPECT_EQ(Shown(hand), HandView::NakedHand);
    EXPECT_EQ(Worn(), "Woman") << "a trial hand is never stored";
    EXPECT_FALSE(ShopManager::IsOwned(HandView::NakedHand));
    // Preparing level 10 again is a replay of the level the trial was taken on, so the hand stays.
    // Preparing level 11 below ends the trial.
    GameManager::OnPrepareLevel.Invoke(10);
    EXPECT_EQ(Shown(hand), HandView::NakedHand);
    // Counted while the trial is still listening. One listener fewer afterwards shows that taking
    // the trial twice added a single one and that it removed itself.
    const size_t listeners = GameManager::OnPrepareLevel.Count();
    GameManager::OnPrepareLevel.Invoke(11);
    EXPECT_EQ(Shown(hand), HandView::Woman);
    EXPECT_EQ(GameManager::OnPrepareLevel.Count(), listeners - 1) << "the trial unsubscribes once it is over";
}

// ---------------------------------------------------------------- skins

TEST_F(ShopTest, EverySkinIsBuiltWithItsOwnLookAndTheSuperFlickAnchor) {
    Hand* hand = MakeHand();
    // There is one holder for each skin of the enumeration, including those the shop does not
    // sell, because trials can use them.
    ASSERT_EQ(hand->GetHands().size(), size_t(HandViewCount));
    std::set<std::string> looks;
    for (const auto& holder : hand->GetHands()) {
        ASSERT_TRUE(holder);
        Hand::SetHand(holder->HandView);
        EXPECT_EQ(Shown(hand), holder->HandView);
        Transform* anchor = Hand::SuperFlickPrepareParticleTransform();
        ASSERT_NE(anchor, nullptr) << ToString(holder->HandView);
        EXPECT_EQ(anchor->gameObject().name(), "SuperFlickPoint");
        ASSERT_NE(Hand::Animator(), nullptr);
        // A look's signature: its parts' names and colours.
        std::string sig;
        for (MeshRenderer* r : holder->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
            // A missing material counts as Color(0). Colours are cut to whole steps of 1/255, so
            // two skins whose parts share names and differ by less than a step can get the same
            // signature.
            const Color c = r->sharedMaterial() ? r->sharedMaterial()->color : Color(0);
            sig += r->gameObject().name() + std::to_string(int(c.r * 255)) + std::to_string(int(c.g * 255)) +
                   std::to_string(int(c.b * 255)) + ";";
        }
        // Inserting into the set fails when another skin had the same signature, which is how two
        // equal looks are found.
        EXPECT_TRUE(looks.insert(sig).second) << ToString(holder->HandView) << " looks like another skin";
    }
}

// ---------------------------------------------------------------- crash

TEST(ShopCrashTest, AnAdvertisementUnlockSurvivesAKillRightAfterTheReward) {
    testutil::TempDir dir;
    // The shop runs in a child process so that it can be killed for real while the parent lives on
    // to read what reached the disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs::Set(SqlitePrefsStore::Open(dir.path()));
        ShopManager::Initialization();
        ShopManager::SetNewHand(HandView::Stickman);  // the advertisement's reward
        ShopManager::SetNewHand(HandView::LowGravity);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write
        // anything. What the parent finds was stored by the calls above.
        raise(SIGKILL);
        // Reached just if the signal was not delivered. The child then ends normally and the check
        // of its status in the parent fails.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The same directory is opened again, and the shop's state in memory is reset before loading,
    // so the answers below come from the file.
    Prefs::Set(SqlitePrefsStore::Open(dir.path()));
    ShopManager::ResetForTests();
    ShopManager::LoadSave();
    EXPECT_TRUE(ShopManager::IsOwned(HandView::Stickman));
    EXPECT_EQ(ShopManager::GetCurrentSkinFromSave(), HandView::Stickman);
    // One advertisement was counted for LowGravity but did not complete it, so the unfinished
    // count survived the kill too and Stickman is still the worn skin.
    EXPECT_EQ(ShopManager::GetSave(HandView::LowGravity).AdWatched, 1);
    Prefs::Set(nullptr);
}

} // namespace
