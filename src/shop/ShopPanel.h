#pragma once
// The shop screen: the hand skins by tab in slots, a 3D preview of the
// selected skin, and one action button (put it on, watch an advertisement
// towards it with the count watched out of needed, or buy it), plus 200 money
// for an advertisement. Selecting an owned skin puts it on at once, so closing
// never loses a choice; tapping the selected owned skin once more closes the
// shop. Its own canvas over the start screen; it survives level loads.
//
// Opened by the shop button (ShowPanel(Default): the worn skin selected) and
// by the skin reward screen (ShowPanel with the reward skin).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/HandView.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "shop/ShopManager.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}
class SkinPreview;

class ShopPanel : public engine::Behaviour {
public:
    enum class UnlockEquipButtonType { Equip = 0, UnlockWatch = 1, UnlockBuy = 2 };
    static constexpr int RewardAdMoneyCount = 200;
    static constexpr int sortingOrder = 30;
    static constexpr float showSeconds = 0.5f, hideSeconds = 0.25f;

    // One slot of a tab: what it shows (kept as data too, so a headless run
    // and the tests read the same state a player sees).
    struct ShopItem {
        HandView skin = HandView::Default;
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> backImage, borderImage, iconImage, priceImage;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::GameObject> level, price;
        engine::Ref<engine::Text> levelText, priceText;
        std::string iconSprite;
        float iconAlpha = 1;
        bool clickable = false;
        bool selected = false;
    };

    static ShopPanel* Instance();
    // Opens the shop with handView selected; Default stands for the worn skin.
    // onClose (optional) runs once when the shop closes.
    static void ShowPanel(HandView handView, std::function<void()> onClose = nullptr);
    void Hide();
    bool IsOpen() const { return open; }
    // The start screen's tap is not a tap to play while the shop has the pointer.
    static bool BlocksStartTap();

    void SelectShopTab(ShopTabsType tab);
    void SelectShopItem(HandView skin);
    // Refreshes the slots of one tab from the catalogue and the record.
    void UpdateContent(ShopTabsType tab);

    HandView Selected() const { return currentSelectedHandView; }
    UnlockEquipButtonType ActionType() const { return currButtonType; }
    ShopTabsType CurrentTab() const { return currShopTab; }
    const ShopItem& Slot(HandView skin) const;
    engine::Button* ActionButton() const;
    engine::Button* MoneyButton() const { return getMoneyButton.Get(); }
    engine::Button* CloseButton() const { return closeButton.Get(); }
    engine::Button* TabButton(ShopTabsType tab) const;
    // The caption of the action button in use ("EQUIP", "3/15", "500").
    std::string ActionCaption() const;
    // Whether the buy button is greyed out (not enough money).
    bool BuyBlocked() const { return buyBlocked; }
    SkinPreview* Preview() const { return preview.get(); }

    ShopPanel();
    ~ShopPanel() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Tab {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> text;
        engine::Ref<engine::GameObject> contents;
        std::vector<ShopItem> items;  // by ShopItemIndex
        HandView current = HandView::Default;
        bool hasCurrent = false;
    };
    void Build();
    void BuildTab(int tab, engine::Transform* parent);
    void InitializationPanel();
    void Show();
    void ShowActionButton(bool blocked);
    void HideActionButtons();
    void UpdateItem(ShopItem& item);
    void UpdateButtons();
    void UpdateCoins();
    bool CanSelectItem(HandView skin) const;
    void SelectItem(HandView skin);
    void UnselectCurrent(Tab& tab);
    void UnlockWatchButton();
    void UnlockBuyButton();
    void EquipItemButton();
    void GetMoneyButton();
    void OnPurchaseShopItem(HandView skin);
    void OnGetSkinReward(HandView skin);
    ShopItem* Find(HandView skin);

    static inline engine::Ref<ShopPanel> instance;
    static inline uint64_t closedFrame = 0;

    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> closeButton, getMoneyButton, unlockWatchButton, unlockBuyButton, equipItemButton;
    engine::Ref<engine::Text> watchText, buyText, nameText, coinsText;
    engine::Ref<engine::Image> previewImage;
    engine::Ref<engine::GameObject> particleEffect;
    std::array<Tab, ShopTabsCount> tabs;
    std::unique_ptr<SkinPreview> preview;
    std::function<void()> onClose;

    ShopTabsType currShopTab = ShopTabsType::Hand;
    UnlockEquipButtonType currButtonType = UnlockEquipButtonType::Equip;
    bool isInitialize = false;
    HandView currentSelectedHandView = HandView::Default;
    HandView lastEquipedHandView = HandView::Default;
    std::vector<HandView> openedHandView;
    bool doubleClick = false;
    bool needUpdate = false;
    bool open = false;
    bool buyBlocked = false;
    float gestureClock = 0;
};
