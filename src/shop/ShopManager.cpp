/*
 * Holds the skin catalogue and the player's record of which skins are owned, how many
 * advertisements were watched for each and which one is worn. Initialization loads the record and
 * subscribes to the save event and to level preparation. The catalogue is fixed, while the static
 * save changes through SetNewHand and SetNewHandSkinRewardPanel, which both write it to the store
 * at once. GetShopData reads the former and GetSave the latter, both by HandView.
 */
#include "shop/ShopManager.h"

#include <optional>

#include "ads/FirebaseAnalytics.h"
#include "combat/Hand.h"
#include "flow/GameManager.h"
#include "save/SaveEvent.h"
#include "save/SaveLoadDataManager.h"

namespace {

char prepareKey;

// Arguments follow the column order of the table below: after the sprite and purchase type come
// cost, LevelStartOpen and LevelOpen. For PurchaseType::Ad the cost is a number of advertisements,
// compared with AdWatched in SetNewHand.
ShopItemData Entry(HandView view, const char* sprite, PurchaseType type, int cost, int startOpen, int open,
                   bool openAfterLevel, int index, ShopTabsType tab) {
    ShopItemData d;
    d.PurchaseType = type;
    d.Cost = cost;
    d.LevelStartOpen = startOpen;
    d.LevelOpen = open;
    d.Sprite = sprite;
    d.OpenAfterLevel = openAfterLevel;
    d.HandView = view;  // the key of the entry, kept on it for the enumerations
    d.ShopItemIndex = index;
    d.ShopTabType = tab;
    return d;
}

std::vector<ShopItemData> BuildCatalogue() {
    using H = HandView;
    using P = PurchaseType;
    const auto hand = ShopTabsType::Hand, epic = ShopTabsType::Epic;
    return {
        Entry(H::Default, "DefaultHand", P::None, 0, 0, 0, true, 0, hand),
        Entry(H::Stickman, "StickmanHand", P::Ad, 1, 0, 0, true, 1, hand),
        Entry(H::Woman, "WomanHand", P::Ad, 1, 0, 0, true, 2, hand),
        Entry(H::Boxer, "BoxingHand", P::Ad, 1, 0, 2, true, 3, hand),
        Entry(H::NewsMan, "NewsmanHand", P::Ad, 1, 2, 5, true, 4, hand),
        Entry(H::IceCream, "IcecreamHand", P::Ad, 1, 5, 11, true, 5, hand),
        Entry(H::Money, "MoneyHand", P::Ad, 1, 11, 15, true, 6, hand),
        Entry(H::Flowers, "FlowersHand", P::Ad, 1, 15, 22, true, 7, hand),
        Entry(H::Miki, "MickyWhiteHand", P::Ad, 1, 22, 36, true, 8, hand),
        Entry(H::NewsManBlack, "NewsmanHandBlack", P::None, 0, 0, NeverByLevel, true, 0, epic),
        Entry(H::Miki2, "MickyBlackHand", P::Ad, 0, 0, NeverByLevel, true, 1, epic),
        Entry(H::Vampire, "VampireHand", P::Ad, 1, 36, 65, true, 2, epic),
        Entry(H::KnittedBandit, "BomjHand", P::Ad, 1, 65, 99, true, 3, epic),
        Entry(H::NakedHand, "NakedHand", P::Ad, 15, 0, NeverByLevel, false, 4, epic),
        Entry(H::LowGravity, "RobotHand", P::Ad, 15, 0, NeverByLevel, false, 5, epic),
        Entry(H::Goalkeeper, "GoalkeeperHand", P::Ad, 20, 0, NeverByLevel, false, 6, epic),
        Entry(H::Freddy, "FreddyHand", P::Ad, 20, 0, NeverByLevel, false, 7, epic),
        Entry(H::Thanos, "ThanosHand", P::Ad, 20, 0, NeverByLevel, false, 8, epic),
    };
}

} // namespace

// Calling it again reloads the record from the store, so changes held only in memory are replaced
// by what was last saved.
void ShopManager::Initialization() {
    LoadSave();
    ::Save::SaveEvent::Remove(&ShopManager::Save);
    ::Save::SaveEvent::Add(&ShopManager::Save);
    GameManager::OnPrepareLevel.AddUnique(&prepareKey, [](int level) { OnPrepareLevel(level); });
}

void ShopManager::LoadSave() {
    auto stored = ::Save::SaveLoadDataManager::Load<std::optional<ShopSave>>(ShopSave::SaveKey);
    // There is no migration: a record of another version is replaced whole, owned skins and
    // advertisement counts included. Raising SaveVersion therefore resets every player's shop.
    if (!stored || stored->Version != ShopSave::SaveVersion) {
        CreateDefaultSave();
        return;
    }
    save = *stored;
    // A worn skin the hand cannot wear (edited or foreign data) falls back to the default hand.
    const int worn = static_cast<int>(save.HandView);
    if (worn < 0 || worn >= HandViewCount) save.HandView = HandView::Default;
}

void ShopManager::CreateDefaultSave() {
    save = ShopSave{};
    for (const ShopItemData& d : GetShopDataNew()) CreateDefaultSaveNewHandView(d.HandView);
    // Has to follow the loop, which writes a fresh, unowned entry for each skin and would
    // otherwise wipe this flag.
    save.ShopItemsNew[HandView::Default].GetItem = true;
    save.HandView = HandView::Default;
    save.Version = ShopSave::SaveVersion;
    Save();
}

void ShopManager::CreateDefaultSaveNewHandView(HandView handView) { save.ShopItemsNew[handView] = ShopItemSave{}; }

void ShopManager::Save() { ::Save::SaveLoadDataManager::Save(ShopSave::SaveKey, save); }

void ShopManager::OnPrepareLevel(int level) {
    // Several entries have LevelOpen 0 because they are open from the start; without this check
    // level 0 would announce them as new.
    if (level == 0) return;
    for (const ShopItemData& d : GetShopDataNew())
        if (d.LevelOpen == level) {
            // One notice is enough however many skins open at this level. Preparing level 15 finds
            // the Money entry and raises it; level 3 matches nothing.
            OnShopPanelChange.Invoke();
            return;
        }
}

const std::vector<ShopItemData>& ShopManager::GetShopDataNew() {
    // Built on the first call and kept until the program ends, so references handed out by
    // GetShopData stay valid.
    static const std::vector<ShopItemData> catalogue = BuildCatalogue();
    return catalogue;
}

bool ShopManager::InCatalogue(HandView handView) {
    for (const ShopItemData& d : GetShopDataNew())
        if (d.HandView == handView) return true;
    return false;
}

const ShopItemData& ShopManager::GetShopData(HandView handView) {
    for (const ShopItemData& d : GetShopDataNew())
        if (d.HandView == handView) return d;
    throw UnknownShopItem(handView);
}

// Creates the entry when the record has none, for example for a skin added to the catalogue after
// the record was stored. The reference points into save, so do not hold it across LoadSave or
// CreateDefaultSave, which replace the whole record.
ShopItemSave& ShopManager::GetSave(HandView handView) {
    auto it = save.ShopItemsNew.find(handView);
    if (it == save.ShopItemsNew.end()) {
        CreateDefaultSaveNewHandView(handView);
        it = save.ShopItemsNew.find(handView);
    }
    return it->second;
}

// Searches without GetSave, so that merely asking does not add an entry to the record.
bool ShopManager::IsOwned(HandView handView) {
    auto it = save.ShopItemsNew.find(handView);
    return it != save.ShopItemsNew.end() && it->second.GetItem;
}

void ShopManager::SetNewHand(HandView handView) {
    // Looked up before GetSave, so an unknown skin throws before an entry is created for it.
    const ShopItemData& data = GetShopData(handView);
    ShopItemSave& item = GetSave(handView);
    if (!item.GetItem) {
        if (data.PurchaseType == PurchaseType::Ad) {
            ++item.AdWatched;
            // With a cost of 15, calls 1 to 14 count, save and return; the 15th makes AdWatched 15
            // and goes on to unlock. A cost of 0 unlocks on the first call.
            if (item.AdWatched < data.Cost) {
                // Counted, nothing unlocked yet; stored now so the advertisement is never lost.
                Save();
                return;
            }
            FirebaseAnalytics::OnUnlock(data.Sprite, UnlockType::ad_watch, data.Cost);
        } else {
            // The shop took the money before calling.
            FirebaseAnalytics::OnUnlock(data.Sprite, UnlockType::buy, data.Cost);
        }
        item.GetItem = true;
        save.HandView = handView;
        Save();
        // Raised after the save, so listeners find the skin owned, worn in the record and already
        // stored. Hand::SetHand comes later, so the hand itself has not been switched yet.
        OnPurchaseShopItem.Invoke(handView);
    }
    // Reached both by a fresh unlock and by choosing a skin already owned; the latter skips the
    // counting and the analytics.
    save.HandView = handView;
    Hand::SetHand(handView);
    Save();
}

// Grants the skin in one step whatever its cost. AdWatched is set to the full cost so the counter
// agrees with ownership: a skin costing 20 is stored as 20 watched. Unlike SetNewHand, it does not
// raise OnPurchaseShopItem.
void ShopManager::SetNewHandSkinRewardPanel(HandView handView) {
    const ShopItemData& data = GetShopData(handView);
    ShopItemSave& item = GetSave(handView);
    item.GetItem = true;
    item.AdWatched = data.Cost;
    FirebaseAnalytics::OnUnlock(data.Sprite, UnlockType::ad_watch, data.Cost);
    save.HandView = handView;
    Hand::SetHand(handView);
    Save();
}

// Clears memory and listeners only; the stored record is untouched, and LoadSave would read it
// back.
void ShopManager::ResetForTests() {
    save = ShopSave{};
    OnShopPanelChange.Clear();
    OnPurchaseShopItem.Clear();
}
