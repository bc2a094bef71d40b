/*
 * Draws and runs the shop window: two tabs of skin slots, a turning preview, the action buttons
 * and the coin count. Awake builds the widgets, and InitializationPanel then fills the slots from
 * the ShopManager catalogue and hooks up their taps. A tap goes through SelectItem, which moves
 * the highlight within the tab, to SelectShopItem, which picks the action button and puts an owned
 * skin on. Unlocking goes through ShopManager::SetNewHand, whether paid for with advertisements or
 * coins. A finished level merely marks the slots stale, and the next ShowPanel redraws them before
 * the window fades in.
 */
#include "shop/ShopPanel.h"

#include <algorithm>
#include <utility>

#include "ads/ApplovinManager.h"
#include "ads/FirebaseAnalytics.h"
#include "diag/PlayStats.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "flow/MaterialManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "shop/ShopUi.h"
#include "ui/UiKit.h"
#include "shop/SkinPreview.h"
#include "shop/SkinRewardManager.h"

using namespace engine;
using namespace shopui;

namespace {

// A tab's text takes the opposite colour of its background: kTabSelect serves as the text colour
// on an unselected tab, and kTabUnSelect on a selected one.
constexpr Color kUnSelectColor = Color32(133, 162, 245), kSelectColor = Color32(83, 109, 225);
constexpr Color kTabSelect = Color32(227, 243, 254), kTabUnSelect = Color32(55, 63, 104);
// About 0.46 opacity for the icon of a skin that is not open yet.
constexpr float kSilhouetteAlpha = 117.0f / 255.0f;
constexpr int kColumns = 3;
constexpr float kSlotSize = 220, kSlotStep = 240;
// Their addresses are the keys under which the three event subscriptions are added in Start and
// removed in OnDestroy; the values are not read.
char finishKey, rewardKey, purchaseKey;

const char* TabTitle(int tab) { return tab == int(ShopTabsType::Hand) ? "HANDS" : "EPIC"; }

} // namespace

// Both are defined here rather than in the header, because the unique_ptr to SkinPreview needs the
// complete type to delete it and the header merely declares that class.
ShopPanel::ShopPanel() = default;
ShopPanel::~ShopPanel() = default;

// Awake normally fills the cached reference; the search covers calls made while it is empty. The
// result can be null, so callers check it.
ShopPanel* ShopPanel::Instance() {
    if (!instance) instance = FindObjectOfType<ShopPanel>();
    return instance.Get();
}

// True while the shop is open and for two frames after the one it closed in: closed in frame 100,
// it still blocks in frame 102 and lets go in 103. A closedFrame of 0 means the shop has not been
// closed yet.
bool ShopPanel::BlocksStartTap() {
    ShopPanel* p = Instance();
    if (p && p->open) return true;
    // The tap that closed the shop is not also the tap that starts the level.
    return closedFrame != 0 && Time::frameCount() <= closedFrame + 2;
}

// The slots must exist before InitializationPanel indexes into them, whether Start or an earlier
// ShowPanel calls it, so they are built here.
void ShopPanel::Awake() {
    instance = this;
    Build();
}

// The preview goes before the window, since it was built on an Image inside that window. The
// window root is a separate object and has to be destroyed explicitly. The shared instance is
// cleared only when it still points at this panel, so a newer panel keeps its place.
void ShopPanel::OnDestroy() {
    GameManager::OnFinishLevel.RemoveAll(&finishKey);
    SkinRewardManager::OnGetSkinReward.RemoveAll(&rewardKey);
    ShopManager::OnPurchaseShopItem.RemoveAll(&purchaseKey);
    preview.reset();
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

// Creates the widgets and keeps references to those that change later. No skin data is shown yet;
// InitializationPanel and UpdateItem do that.
void ShopPanel::Build() {
    ui::Window s = ui::MakeWindow("ShopPanel", sortingOrder, shopui::kDim);
    root = s.root;
    canvasGroup = s.group;
    Transform* safe = s.safe;

    // The board: a panel with its header ribbon and close button.
    ui::PlainPicture("Board", safe, "Panel", Vec2(0, 100), Vec2(1000, 1480), ui::Fit::Sliced);
    Image* header = ui::PlainPicture("Header", safe, "PanelHeader", Vec2(0, 830), Vec2(520, 150), ui::Fit::Sliced);
    Label("Title", &header->transform(), Vec2(0, 8), Vec2(440, 110), 88)->setText("SHOP");
    Button* close = ChunkyButton("CloseButton", safe, "ButtonRoundRed", Vec2(420, 820), Vec2(130, 130), "", 40);
    ui::PlainPicture("Icon", &close->transform(), "IconClose", Vec2(0, 4), Vec2(64, 64), ui::Fit::KeepAspect);
    closeButton = close;

    // The money the player has, top left.
    Image* coins = ui::PlainPicture("Coins", safe, "PanelDark", Vec2(-378, 836), Vec2(230, 96), ui::Fit::Sliced);
    ui::PlainPicture("Coin", &coins->transform(), "Coin", Vec2(-72, 2), Vec2(72, 72), ui::Fit::KeepAspect);
    Text* ct = Label("Count", &coins->transform(), Vec2(30, 2), Vec2(130, 70), 52);
    coinsText = ct;

    // The preview: a glow behind the turning model, the skin's name under it.
    ui::PlainPicture("PreviewGlow", safe, "Glow", Vec2(0, 560), Vec2(640, 640), ui::Fit::KeepAspect,
                     Color(1, 0.93f, 0.6f, 0.85f));
    particleEffect = &ui::PlainPicture("Sparkles", safe, "Sparkle", Vec2(0, 560), Vec2(560, 560), ui::Fit::KeepAspect,
                                       Color(1, 1, 1, 0.55f))
                          ->gameObject();
    Image* p = ui::Rect("Preview", safe, Vec2(0.5f), Vec2(0, 560), Vec2(560, 560))->AddComponent<Image>();
    p->raycastTarget = false;
    previewImage = p;
    preview = std::make_unique<SkinPreview>(p, 0.0f);
    Image* nameBack = ui::PlainPicture("NameRibbon", safe, "Ribbon", Vec2(0, 300), Vec2(660, 110), ui::Fit::Sliced);
    Text* name = Label("Name", &nameBack->transform(), Vec2(0, 6), Vec2(480, 70), 54);
    nameText = name;

    // Tabs and their slots.
    for (int i = 0; i < ShopTabsCount; ++i) BuildTab(i, safe);

    // The action buttons share one spot; the money button sits beside them.
    const Vec2 actionAt(-160, -730), actionSize(560, 150);
    Button* equip = ChunkyButton("EquipButton", safe, "ButtonGreen", actionAt, actionSize, "EQUIP", 70);
    equipItemButton = equip;
    Button* watch = ChunkyButton("UnlockWatchButton", safe, "ButtonYellow", actionAt, actionSize, "", 70);
    ui::PlainPicture("AdIcon", &watch->transform(), "IconAd", Vec2(-150, 6), Vec2(96, 96), ui::Fit::KeepAspect);
    // The caption is looked up by name and used without a check, so ChunkyButton has to create a
    // child called "Caption" even for an empty text. ActionCaption relies on the same name. The
    // caption is shifted right to leave room for the icon; the buy and money buttons do likewise.
    Text* wt = watch->transform().Find("Caption")->gameObject().GetComponent<Text>();
    wt->rectTransform().setAnchoredPosition(Vec2(60, 6));
    watchText = wt;
    unlockWatchButton = watch;
    Button* buy = ChunkyButton("UnlockBuyButton", safe, "ButtonBlue", actionAt, actionSize, "", 70);
    ui::PlainPicture("CoinIcon", &buy->transform(), "Coin", Vec2(-140, 6), Vec2(86, 86), ui::Fit::KeepAspect);
    Text* bt = buy->transform().Find("Caption")->gameObject().GetComponent<Text>();
    bt->rectTransform().setAnchoredPosition(Vec2(60, 6));
    buyText = bt;
    unlockBuyButton = buy;
    Button* money = ChunkyButton("GetMoneyButton", safe, "ButtonPurple", Vec2(315, -730), Vec2(330, 150), "", 56);
    ui::PlainPicture("AdIcon", &money->transform(), "IconAd", Vec2(-95, 6), Vec2(76, 76), ui::Fit::KeepAspect);
    Text* mt = money->transform().Find("Caption")->gameObject().GetComponent<Text>();
    mt->rectTransform().setAnchoredPosition(Vec2(35, 6));
    mt->setText("+" + std::to_string(RewardAdMoneyCount));
    getMoneyButton = money;
    // ShowActionButton plays its pop-in when a button goes from inactive to active, so the three
    // start out inactive.
    for (Button* b : {equip, watch, buy}) b->gameObject().SetActive(false);
}

// Builds one tab button and its hidden slot grid. Slots are sized and placed by ShopItemIndex, not
// by catalogue order, and still carry placeholder pictures here.
void ShopPanel::BuildTab(int tab, Transform* parent) {
    Tab& t = tabs[size_t(tab)];
    const Vec2 at(tab == 0 ? -215.0f : 215.0f, 200);
    Image* img = ui::PlainPicture((std::string("Tab") + TabTitle(tab)).c_str(), parent, "Tab", at, Vec2(410, 100),
                                  ui::Fit::Sliced, kTabUnSelect);
    // The picture has to receive pointer hits for the Button on it to be tapped; the slot
    // background below needs the same.
    img->raycastTarget = true;
    Button* b = img->gameObject().AddComponent<Button>();
    b->targetGraphic = img;
    t.button = b;
    t.image = img;
    t.text = Label("Text", &img->transform(), Vec2(0, 4), Vec2(340, 70), 54, kTabSelect);
    t.text->setText(TabTitle(tab));

    GameObject* contents =
        ui::Rect((std::string("Contents") + TabTitle(tab)).c_str(), parent, Vec2(0.5f), Vec2(0, -220), Vec2(760, 720));
    t.contents = contents;
    // The highest index plus one, so that ShopItemIndex can address the vector directly: indices
    // 0, 1 and 4 give five slots.
    int slots = 0;
    for (const ShopItemData& d : ShopManager::GetShopDataNew())
        if (int(d.ShopTabType) == tab) slots = std::max(slots, d.ShopItemIndex + 1);
    t.items.resize(size_t(slots));
    for (int i = 0; i < slots; ++i) {
        ShopItem& item = t.items[size_t(i)];
        // Three columns centred on x = 0, with rows going down from y = 240. Slot 0 lands at
        // (-240, 240), slot 4 at (0, 0) and slot 5 at (240, 0).
        const Vec2 pos((float(i % kColumns) - 1) * kSlotStep, (1 - float(i / kColumns)) * kSlotStep);
        GameObject* slot =
            ui::Rect(("Slot" + std::to_string(i)).c_str(), &contents->transform(), Vec2(0.5f), pos, Vec2(kSlotSize));
        item.root = slot;
        Image* back = ui::PlainPicture("Back", &slot->transform(), "Slot", Vec2(0), Vec2(kSlotSize), ui::Fit::Sliced,
                                       kUnSelectColor);
        back->raycastTarget = true;
        item.backImage = back;
        // 16 units larger than the slot, which leaves a rim of 8 on each side when the slot is
        // selected.
        Image* border = ui::PlainPicture("Border", &slot->transform(), "SlotBorder", Vec2(0), Vec2(kSlotSize + 16),
                                         ui::Fit::Sliced, Color32(255, 214, 60));
        border->gameObject().SetActive(false);
        item.borderImage = border;
        item.iconImage = ui::PlainPicture("Icon", &slot->transform(), "DefaultHand", Vec2(0, 8), Vec2(kSlotSize - 40),
                                          ui::Fit::KeepAspect);
        Button* button = back->gameObject().AddComponent<Button>();
        button->targetGraphic = back;
        item.button = button;
        GameObject* level = ui::Rect("Level", &slot->transform(), Vec2(0.5f), Vec2(0, -2), Vec2(170, 70));
        ui::PlainPicture("LockBack", &level->transform(), "PanelDark", Vec2(0), Vec2(170, 70), ui::Fit::Sliced,
                         Color(1, 1, 1, 0.92f));
        item.levelText = Label("Text", &level->transform(), Vec2(0, 2), Vec2(150, 54), 40);
        item.level = level;
        GameObject* price = ui::Rect("Price", &slot->transform(), Vec2(0.5f), Vec2(0, -88), Vec2(170, 62));
        ui::PlainPicture("Tag", &price->transform(), "PriceTag", Vec2(0), Vec2(170, 62), ui::Fit::Sliced);
        item.priceImage = ui::PlainPicture("PriceIcon", &price->transform(), "IconAd", Vec2(-50, 2), Vec2(48, 48),
                                           ui::Fit::KeepAspect);
        item.priceText = Label("Text", &price->transform(), Vec2(22, 2), Vec2(100, 48), 38);
        item.price = price;
    }
    // Stays hidden until SelectShopTab turns the contents of the chosen tab on.
    contents->SetActive(false);
}

// Connects the buttons and the game events to the panel. The callbacks hold a Ref instead of a
// bare this and check it when they run, so one that fires after the panel is gone does nothing.
void ShopPanel::Start() {
    Ref<ShopPanel> self(this);
    auto bind = [self](Button* b, void (ShopPanel::*fn)()) {
        if (b)
            b->onClick.Add(b, [self, fn] {
                if (ShopPanel* p = self.Get()) (p->*fn)();
            });
    };
    bind(closeButton.Get(), &ShopPanel::Hide);
    bind(getMoneyButton.Get(), &ShopPanel::GetMoneyButton);
    bind(unlockWatchButton.Get(), &ShopPanel::UnlockWatchButton);
    bind(unlockBuyButton.Get(), &ShopPanel::UnlockBuyButton);
    bind(equipItemButton.Get(), &ShopPanel::EquipItemButton);
    // Clearing needUpdate marks the slots as stale: despite its name, false means a redraw is due
    // and true means they are current. ShowPanel does the redraw, so finishing a level costs
    // nothing here.
    GameManager::OnFinishLevel.AddUnique(&finishKey, [self](int) {
        if (ShopPanel* p = self.Get()) p->needUpdate = false;  // locks depend on the level
    });
    SkinRewardManager::OnGetSkinReward.AddUnique(&rewardKey, [self](HandView v) {
        if (ShopPanel* p = self.Get()) p->OnGetSkinReward(v);
    });
    ShopManager::OnPurchaseShopItem.AddUnique(&purchaseKey, [self](HandView v) {
        if (ShopPanel* p = self.Get()) p->OnPurchaseShopItem(v);
    });
    InitializationPanel();
}

// Runs its body once, from Start or from the first ShowPanel, whichever comes first; a second pass
// would add the tap handlers twice. Each catalogue entry must name a tab below ShopTabsCount,
// because ShopTabType indexes the tabs array.
void ShopPanel::InitializationPanel() {
    if (isInitialize) return;
    currButtonType = UnlockEquipButtonType::Equip;
    lastEquipedHandView = ShopManager::GetCurrentSkinFromSave();
    Ref<ShopPanel> self(this);
    for (const ShopItemData& d : ShopManager::GetShopDataNew()) {
        ShopItem& item = tabs[size_t(d.ShopTabType)].items[size_t(d.ShopItemIndex)];
        item.skin = d.HandView;
        // The tap handler captures the skin by value and not the slot, and SelectItem finds the
        // slot again from it.
        const HandView skin = d.HandView;
        if (Button* b = item.button.Get())
            b->onClick.Add(b, [self, skin] {
                if (ShopPanel* p = self.Get()) p->SelectItem(skin);
            });
        UpdateItem(item);
    }
    for (int i = 0; i < ShopTabsCount; ++i)
        if (Button* b = tabs[size_t(i)].button.Get())
            b->onClick.Add(b, [self, i] {
                if (ShopPanel* p = self.Get()) p->SelectShopTab(ShopTabsType(i));
            });
    isInitialize = true;
    doubleClick = false;
}

// Settles which skin to select, redraws stale slots and then shows the window. Without a panel,
// onClose runs right away so that the caller is not left waiting.
void ShopPanel::ShowPanel(HandView handView, std::function<void()> onClose) {
    ShopPanel* p = Instance();
    if (!p) {
        if (onClose) onClose();
        return;
    }
    p->InitializationPanel();
    p->onClose = std::move(onClose);
    // Skins selected during this opening, which keeps the advertisement offer for one skin from
    // being reported twice before the shop closes.
    p->openedHandView.clear();
    if (handView == HandView::Default) handView = ShopManager::GetCurrentSkinFromSave();
    // A skin that cannot be selected yet is not opened with a stale action
    // button pointing at it: the shop opens on the worn skin instead.
    if (!ShopManager::InCatalogue(handView) || !p->CanSelectItem(handView)) handView = ShopManager::GetCurrentSkinFromSave();
    // Both must be set before Show: it takes the tab from currentSelectedHandView, and
    // SelectShopTab then selects lastEquipedHandView.
    p->currentSelectedHandView = p->lastEquipedHandView = handView;
    if (!p->needUpdate) {
        for (int i = 0; i < ShopTabsCount; ++i) p->UpdateContent(ShopTabsType(i));
        p->needUpdate = true;
    }
    p->Show();
    if (ApplovinManager::CanShowRewardedAd()) FirebaseAnalytics::OnShowAd("level_start", "shop_panel", "soft_currency_200");
}

// Order matters: open is set first because SelectShopItem passes the skin to the preview only
// while the shop is open.
void ShopPanel::Show() {
    GameObject* r = root.Get();
    CanvasGroup* g = canvasGroup.Get();
    if (!r || !g) return;
    open = true;
    ui::Fade(g, 1.0f, showSeconds, true, false, true);
    UpdateCoins();
    // The catalogue lookup throws for an unknown skin, so a selection outside the catalogue falls
    // back to the hands tab.
    const ShopTabsType tab = ShopManager::InCatalogue(currentSelectedHandView)
                                 ? ShopManager::GetShopData(currentSelectedHandView).ShopTabType
                                 : ShopTabsType::Hand;
    // The tab's own selection runs through SelectShopItem, as a tap would.
    SelectShopTab(tab);
    if (GameObject* fx = particleEffect.Get()) fx->SetActive(true);
    if (preview) preview->Show(currentSelectedHandView);
    ShowActionButton(false);
    if (Button* m = getMoneyButton.Get()) {
        m->gameObject().SetActive(true);
        PopIn(&m->transform(), 0.2f);
    }
}

// Does nothing when the shop is already closed, so a repeated call neither moves closedFrame nor
// runs a callback.
void ShopPanel::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g || !open) return;
    open = false;
    closedFrame = Time::frameCount();
    ui::Fade(g, 0.0f, hideSeconds, false, false, true);
    if (GameObject* fx = particleEffect.Get()) fx->SetActive(false);
    if (preview) preview->Hide();
    HideActionButtons();
    // The callback is taken out of the member before it runs, and it runs last. It may therefore
    // open the shop again with a new onClose without that one being lost or the old one being run
    // twice.
    if (auto fn = std::exchange(onClose, nullptr)) fn();
}

void ShopPanel::Update() {
    if (!open) return;
    // Unscaled time keeps the preview turning while the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    if (preview) preview->Tick(dt);
    // Now and then the preview hand shows off.
    gestureClock += dt;
    // The clock advances only while the shop is open, so the gesture comes after a little over
    // four seconds of open time.
    if (gestureClock > 4.0f) {
        gestureClock = 0;
        if (preview) preview->Gesture("RockNRoll");
    }
}

// ------------------------------------------------------------------ tabs

void ShopPanel::SelectShopTab(ShopTabsType tab) {
    doubleClick = false;
    for (int i = 0; i < ShopTabsCount; ++i) {
        Tab& t = tabs[size_t(i)];
        const bool on = i == int(tab);
        if (Image* img = t.image.Get()) img->setColor(on ? kTabSelect : kTabUnSelect);
        if (Text* txt = t.text.Get()) txt->setColor(on ? kTabUnSelect : kTabSelect);
    }
    // The old contents are hidden before the new ones are shown, so choosing the tab that is
    // already current still leaves it visible.
    if (GameObject* old = tabs[size_t(currShopTab)].contents.Get()) old->SetActive(false);
    currShopTab = tab;
    Tab& t = tabs[size_t(tab)];
    if (GameObject* c = t.contents.Get()) c->SetActive(true);
    for (size_t i = 0; i < t.items.size(); ++i)
        if (GameObject* slot = t.items[i].root.Get()) PopIn(&slot->transform(), float(i) * 0.05f);
    // Back on the tab of the last equipped skin, that skin is selected again. On the other tab
    // nothing is highlighted and the action button is shown greyed out and inactive, since no slot
    // there is chosen.
    if (ShopManager::InCatalogue(lastEquipedHandView) && ShopManager::GetShopData(lastEquipedHandView).ShopTabType == tab) {
        SelectItem(lastEquipedHandView);
    } else {
        UnselectCurrent(t);
        ShowActionButton(true);
    }
}

// Each tab remembers its own highlighted slot. hasCurrent is a separate flag because
// HandView::Default is a real skin value and cannot stand for "none".
void ShopPanel::UnselectCurrent(Tab& t) {
    if (!t.hasCurrent) return;
    if (ShopItem* item = Find(t.current)) {
        item->selected = false;
        if (Image* b = item->borderImage.Get()) b->gameObject().SetActive(false);
        if (Image* b = item->backImage.Get()) b->setColor(kUnSelectColor);
    }
    t.hasCurrent = false;
}

// Owned skins can be selected at whatever level. Otherwise the current level index plus one must
// reach LevelOpen: for LevelOpen 5, index 4 passes (4 + 1 >= 5) and index 3 does not. GetShopData
// throws for an unknown skin, so callers check InCatalogue first.
bool ShopPanel::CanSelectItem(HandView skin) const {
    return LevelsManager::CurrentLevel() + 1 >= ShopManager::GetShopData(skin).LevelOpen || ShopManager::IsOwned(skin);
}

// Moves the highlight within the skin's own tab and then lets SelectShopItem act on the choice. An
// unknown or locked skin leaves the present selection untouched.
void ShopPanel::SelectItem(HandView skin) {
    if (!ShopManager::InCatalogue(skin) || !CanSelectItem(skin)) return;
    Tab& t = tabs[size_t(ShopManager::GetShopData(skin).ShopTabType)];
    UnselectCurrent(t);
    if (ShopItem* item = Find(skin)) {
        item->selected = true;
        if (Image* b = item->borderImage.Get()) b->gameObject().SetActive(true);
        if (Image* b = item->backImage.Get()) b->setColor(kSelectColor);
    }
    t.current = skin;
    t.hasCurrent = true;
    SelectShopItem(skin);
}

void ShopPanel::SelectShopItem(HandView skin) {
    const ShopItemData& data = ShopManager::GetShopData(skin);
    const bool owned = ShopManager::IsOwned(skin);
    // The first time the selected owned skin is chosen again, doubleClick is armed; the next time
    // closes the shop. Opening on an owned skin already arms it, because SelectShopTab clears the
    // flag and then reselects that skin, so a single tap on it closes.
    if (skin == currentSelectedHandView && owned) {
        if (doubleClick) {
            doubleClick = false;
            Hide();
            return;
        }
        doubleClick = true;
    }
    currentSelectedHandView = skin;
    if (preview && open) preview->Show(skin);
    if (Text* n = nameText.Get()) n->setText(SkinTitle(skin));
    HideActionButtons();
    // Only here does selecting a skin move lastEquipedHandView. Looking at a skin that still has
    // to be unlocked leaves it alone, so a tab change returns to the earlier one.
    if (owned || data.PurchaseType == PurchaseType::None) {
        currButtonType = UnlockEquipButtonType::Equip;
        lastEquipedHandView = skin;
    } else if (LevelsManager::CurrentLevel() >= data.LevelOpen - 1 && data.OpenAfterLevel) {
        currButtonType = data.PurchaseType == PurchaseType::Ad ? UnlockEquipButtonType::UnlockWatch
                                                               : UnlockEquipButtonType::UnlockBuy;
        if (ApplovinManager::CanShowRewardedAd() &&
            std::find(openedHandView.begin(), openedHandView.end(), skin) == openedHandView.end())
            FirebaseAnalytics::OnShowAd("level_start", "shop_panel", data.Sprite);
    }
    ShowActionButton(false);
    // The ownership check is essential: for an Ad skin not owned yet, SetNewHand counts a watched
    // advertisement, and a mere tap must not do that.
    if (owned) ShopManager::SetNewHand(skin);
    // Has to follow ShowActionButton, which resets the button's own picture to normal and would
    // undo the greying for too little money.
    UpdateButtons();
    // Added after the report above has checked the list; added earlier, the skin would count as
    // seen and its offer would not be reported.
    if (std::find(openedHandView.begin(), openedHandView.end(), skin) == openedHandView.end())
        openedHandView.push_back(skin);
}

// ------------------------------------------------------------------ slots

void ShopPanel::UpdateContent(ShopTabsType tab) {
    for (ShopItem& item : tabs[size_t(tab)].items)
        if (ShopManager::InCatalogue(item.skin)) UpdateItem(item);
}

// Derives the slot's look from the catalogue entry, the saved state and the level, storing it in
// the item as well as in the widgets. With LevelOpen 5 and the skin not owned, level index 4 gives
// a silhouette with the badge "LVL 5".
void ShopPanel::UpdateItem(ShopItem& item) {
    const ShopItemData& d = ShopManager::GetShopData(item.skin);
    const ShopItemSave& s = ShopManager::GetSave(item.skin);
    const int level = LevelsManager::CurrentLevel();
    const bool shown = (level >= d.LevelOpen || s.GetItem) && d.OpenAfterLevel;
    item.iconSprite = shown ? d.Sprite : d.Sprite + "_Siluet";
    item.iconAlpha = shown ? 1.0f : kSilhouetteAlpha;
    item.clickable = shown;
    bool showPrice = false;
    // The price tag is for skins that are open, cost something and are not owned. With 3 of 15
    // advertisements watched it reads "3/15".
    if (shown && d.Cost > 0 && !s.GetItem) {
        showPrice = true;
        if (Text* t = item.priceText.Get()) t->setText(std::to_string(s.AdWatched) + "/" + std::to_string(d.Cost));
        if (Image* i = item.priceImage.Get()) ui::SetPicture(i, d.PurchaseType == PurchaseType::Ad ? "IconAd" : "Coin");
    }
    // No level badge for skins open from the start, already reached or owned, nor for
    // NeverByLevel, whose 99999 would otherwise be shown as a level.
    const bool badge = !(d.LevelOpen <= 0 || level >= d.LevelOpen || d.LevelOpen == NeverByLevel || s.GetItem);
    if (Text* t = item.levelText.Get()) t->setText("LVL " + std::to_string(d.LevelOpen));
    if (GameObject* g = item.level.Get()) g->SetActive(badge);
    if (GameObject* g = item.price.Get()) g->SetActive(showPrice);
    if (Image* i = item.iconImage.Get()) {
        ui::SetPicture(i, item.iconSprite);
        i->setAlpha(item.iconAlpha);
    }
    if (Button* b = item.button.Get()) b->setInteractable(item.clickable);
}

// The pointer leads into the tab's vector and stays good because the vector is sized once, in
// BuildTab. Null for a skin outside the catalogue or without a slot.
ShopPanel::ShopItem* ShopPanel::Find(HandView skin) {
    if (!ShopManager::InCatalogue(skin)) return nullptr;
    const ShopItemData& d = ShopManager::GetShopData(skin);
    auto& items = tabs[size_t(d.ShopTabType)].items;
    return size_t(d.ShopItemIndex) < items.size() ? &items[size_t(d.ShopItemIndex)] : nullptr;
}

// An unknown skin gives a shared empty slot, so the returned reference is valid either way. The
// const_cast is there to reuse Find, which changes nothing.
const ShopPanel::ShopItem& ShopPanel::Slot(HandView skin) const {
    static const ShopItem none;
    ShopItem* item = const_cast<ShopPanel*>(this)->Find(skin);
    return item ? *item : none;
}

// ------------------------------------------------------------------ buttons

Button* ShopPanel::ActionButton() const {
    switch (currButtonType) {
        case UnlockEquipButtonType::Equip: return equipItemButton.Get();
        case UnlockEquipButtonType::UnlockWatch: return unlockWatchButton.Get();
        case UnlockEquipButtonType::UnlockBuy: return unlockBuyButton.Get();
    }
    return nullptr;
}

Button* ShopPanel::TabButton(ShopTabsType tab) const { return tabs[size_t(tab)].button.Get(); }

std::string ShopPanel::ActionCaption() const {
    const Button* b = ActionButton();
    if (!b) return "";
    const Transform* c = b->transform().Find("Caption");
    const Text* t = c ? c->gameObject().GetComponent<Text>() : nullptr;
    return t ? t->text() : "";
}

// Shows the button that currButtonType names, so callers set the type first and hide the others.
// The watch and buy captions are both rewritten from the selected skin, which is how a new
// advertisement count reaches the screen.
void ShopPanel::ShowActionButton(bool blocked) {
    Button* b = ActionButton();
    if (!b) return;
    if (ShopManager::InCatalogue(currentSelectedHandView)) {
        const ShopItemData& d = ShopManager::GetShopData(currentSelectedHandView);
        const ShopItemSave& s = ShopManager::GetSave(currentSelectedHandView);
        // At least 1 is shown as needed, so a cost of 0 reads "0/1" and not "0/0".
        if (Text* t = watchText.Get()) t->setText(std::to_string(s.AdWatched) + "/" + std::to_string(std::max(d.Cost, 1)));
        if (Text* t = buyText.Get()) t->setText(std::to_string(d.Cost));
    }
    const bool wasActive = b->gameObject().activeSelf();
    b->gameObject().SetActive(true);
    b->setInteractable(!blocked);
    if (auto* img = b->gameObject().GetComponent<Image>()) {
        if (blocked)
            UiMaterialsExtension::SetGrayScaleState(*img, MaterialType::GrayScale);
        else
            UiMaterialsExtension::SetNormalState(*img);
    }
    // Pops in only when the button was hidden; refreshing the count on a visible button does not
    // replay the animation.
    if (!wasActive) PopIn(&b->transform(), 0.1f);
}

void ShopPanel::HideActionButtons() {
    for (Button* b : {equipItemButton.Get(), unlockWatchButton.Get(), unlockBuyButton.Get()})
        if (b) b->gameObject().SetActive(false);
}

// Greys the buy button with its child pictures when the coins fall short: 300 coins against a cost
// of 500 block it, and 200 more lift the block, since equal is enough. The button stays tappable,
// and UnlockBuyButton checks the coins again itself.
void ShopPanel::UpdateButtons() {
    buyBlocked = false;
    if (currButtonType != UnlockEquipButtonType::UnlockBuy || !ShopManager::InCatalogue(currentSelectedHandView)) return;
    buyBlocked = ScoreManager::GetTotalCoins() < ShopManager::GetShopData(currentSelectedHandView).Cost;
    if (Button* b = unlockBuyButton.Get())
        for (Image* img : b->gameObject().GetComponentsInChildren<Image>(true)) {
            if (buyBlocked)
                UiMaterialsExtension::SetGrayScaleState(*img, MaterialType::GrayScale);
            else
                UiMaterialsExtension::SetNormalState(*img);
        }
}

void ShopPanel::UpdateCoins() {
    if (Text* t = coinsText.Get()) t->setText(std::to_string(ScoreManager::GetTotalCoins()));
}

// Closing is enough, because an owned skin was already put on when it was selected.
void ShopPanel::EquipItemButton() { Hide(); }

// The skin is captured before the advertisement starts, so the view counts towards that skin
// whatever is selected when the callback comes. An advertisement that was not completed changes
// nothing.
void ShopPanel::UnlockWatchButton() {
    const HandView skin = currentSelectedHandView;
    Ref<ShopPanel> self(this);
    ApplovinManager::ShowRewardedAd(
        [self, skin](bool completed) {
            ShopPanel* p = self.Get();
            if (!completed || !p) return;
            PlayStats::AdWatched("shop");
            ShopManager::SetNewHand(skin);
            p->UpdateContent(ShopManager::GetShopData(skin).ShopTabType);
            // Still short of the cost, say 4 of 15: the shop stays open with the new count. Once
            // the skin is owned, the shop closes instead.
            if (!ShopManager::IsOwned(skin)) {
                p->ShowActionButton(false);  // the new count
                return;
            }
            p->lastEquipedHandView = skin;
            p->HideActionButtons();
            p->currButtonType = UnlockEquipButtonType::Equip;
            p->ShowActionButton(false);
            p->Hide();
        },
        ShopManager::GetShopData(skin).Sprite);
}

// The coins are checked before anything changes, then the money is taken and the skin unlocked.
// Unlike the advertisement path, the shop stays open and switches to the equip button.
void ShopPanel::UnlockBuyButton() {
    const HandView skin = currentSelectedHandView;
    const ShopItemData& d = ShopManager::GetShopData(skin);
    if (ScoreManager::GetTotalCoins() < d.Cost) return;
    UpdateContent(d.ShopTabType);
    StockManager::Take(StockType::Money, d.Cost);
    ShopManager::SetNewHand(skin);
    lastEquipedHandView = skin;
    HideActionButtons();
    currButtonType = UnlockEquipButtonType::Equip;
    ShowActionButton(false);
    UpdateCoins();
}

void ShopPanel::GetMoneyButton() {
    Ref<ShopPanel> self(this);
    ApplovinManager::ShowRewardedAd(
        [self](bool completed) {
            if (!completed) return;
            PlayStats::AdWatched("shopMoney");
            StockManager::Add(StockType::Money, RewardAdMoneyCount);
            // The money is credited before this check, so the player gets it even if the panel is
            // gone; the panel is needed only to refresh the buy button and the coin count.
            if (ShopPanel* p = self.Get()) {
                p->UpdateButtons();
                p->UpdateCoins();
            }
        },
        "+soft_currency_200");
}

// Redraws both tabs whichever skin was bought, so the bought slot loses its price tag.
void ShopPanel::OnPurchaseShopItem(HandView) {
    for (int i = 0; i < ShopTabsCount; ++i) UpdateContent(ShopTabsType(i));
}

// Makes the reward the remembered selection, so a later tab change goes back to it and not to the
// skin worn before.
void ShopPanel::OnGetSkinReward(HandView skin) {
    if (ShopManager::InCatalogue(skin)) UpdateContent(ShopManager::GetShopData(skin).ShopTabType);
    currentSelectedHandView = lastEquipedHandView = skin;
}
