#pragma once
// The hand skins the player can own: the catalogue with prices and unlock
// rules, which skins are owned, how many rewarded advertisements were watched
// towards each, and which one is worn. This is the one place where a skin is
// unlocked and put on.
//
// The record "Shop" (stored "ShopSave") is written on the save event and at
// once whenever a watched advertisement is counted, a skin is unlocked or the
// worn skin changes: an advertisement the player sat through must not be lost
// to a crash before the next save event.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/HandView.h"
#include "platform/core/Event.h"
#include "platform/core/ResetRegistry.h"
#include "save/SaveCodec.h"

enum class PurchaseType : int { None = 0, SoftCurrency = 1, Ad = 2 };
FLICK_SAVE_ENUM(PurchaseType, None, SoftCurrency, Ad)

enum class ShopTabsType : int { Hand = 0, Epic = 1, EpicHand = 1, Effect = 2 };
inline constexpr int ShopTabsCount = 2;  // tabs that hold skins (Effect has none)

// One catalogue entry.
struct ShopItemData {
    std::string Name;
    ::PurchaseType PurchaseType = ::PurchaseType::None;
    int Cost = 0;            // money, or advertisements to watch
    int LevelStartOpen = 0;  // the skin reward progress counts from this level index
    int LevelOpen = 0;       // the skin opens at this level index; 99999: never by level
    std::string Sprite;      // shop icon, analytics id, advertisement reward type
    bool OpenAfterLevel = true;
    ::HandView HandView = ::HandView::Default;
    int ShopItemIndex = 0;
    ShopTabsType ShopTabType = ShopTabsType::Hand;
};

inline constexpr int NeverByLevel = 99999;

struct ShopItemSave {
    bool GetItem = false;
    int AdWatched = 0;
    bool operator==(const ShopItemSave&) const = default;
    FLICK_SAVE_FIELDS(ShopItemSave, GetItem, AdWatched)
};

struct ShopSave {
    static constexpr const char* SaveKey = "Shop";
    static constexpr int SaveVersion = 2;
    std::map<::HandView, ShopItemSave> ShopItemsNew;
    ::HandView HandView = ::HandView::Default;
    int Version = 0;
    bool operator==(const ShopSave&) const = default;
    FLICK_SAVE_FIELDS(ShopSave, ShopItemsNew, HandView, Version)
};

// Asking the catalogue for a skin it does not hold.
class UnknownShopItem : public std::out_of_range {
public:
    explicit UnknownShopItem(::HandView v) : std::out_of_range("No shop item " + ToString(v)) {}
};

class ShopManager {
public:
    // A level is being prepared at which some skin opens (the shop button's badge).
    static inline engine::Event<> OnShopPanelChange;
    // A skin has just been unlocked by SetNewHand.
    static inline engine::Event<::HandView> OnPurchaseShopItem;

    // Loads the record and subscribes (each once) to the save event and the level preparation.
    static void Initialization();
    static void LoadSave();
    static void CreateDefaultSave();
    static void CreateDefaultSaveNewHandView(::HandView handView);
    static void Save();
    static void OnPrepareLevel(int level);

    // The catalogue, in its fixed order.
    static const std::vector<ShopItemData>& GetShopDataNew();
    static bool InCatalogue(::HandView handView);
    // The entry of a catalogue skin; throws UnknownShopItem for any other.
    static const ShopItemData& GetShopData(::HandView handView);
    static const ShopSave& GetSave() { return save; }
    // The skin's saved state, created with defaults when missing.
    static ShopItemSave& GetSave(::HandView handView);
    static bool IsOwned(::HandView handView);
    static ::HandView GetCurrentSkinFromSave() { return save.HandView; }
    // Counts one advertisement (Ad skins), unlocks when paid for, puts an owned skin on.
    static void SetNewHand(::HandView handView);
    // The skin reward: owned outright, fully watched, put on.
    static void SetNewHandSkinRewardPanel(::HandView handView);

    static void ResetForTests();

private:
    static inline ShopSave save;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool shopManagerReset = engine::ResetRegistry::Add(&ShopManager::ResetForTests);
