/*
 * Builds the daily gift window, decides when it may open and pays the offered gift as it closes.
 * Start loads the record and calls CheckNeedOpen, which shows the window or subscribes to the next
 * level preparation and decides again there. ShowWindow advances the record in memory;
 * OnClaimButton plays the tile's unwrapping, whose last step calls CloseWindow, and CloseWindow
 * pays and writes the record. currentRewardIndex and offeredFromDay, set by ShowWindow, carry the
 * offer through to the payment, so a claim needs ShowWindow first.
 */
#include "retention/RetentionWindow.h"

#include <optional>

#include "audio/SoundManager.h"
#include "diag/PlayStats.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/time/WallDate.h"
#include "save/SaveLoadDataManager.h"
#include "shop/ShopManager.h"
#include "shop/SkinRewardPanel.h"
#include "shop/SpriteManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {


// A day of the month runs from 1 to 31, so a new player's LastDay of -1 never equals it and does
// not hold the window back.
int TodayOfMonth() { return WallDate::Today().day; }

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

// ---- one gift tile ----

void RetentionBonusItem::SetStatus(RetentionItemStatus s, const std::string& text,
                                   const std::string& receiveBonusSprite) {
    status = s;
    const bool received = s == RetentionItemStatus::Received;
    // The wrapped gift and the received container share one place on the tile, so exactly one of
    // them is shown. Available and None look alike except for the background colour below.
    Show(giftImage.Get(), !received);
    Show(receiveBonusContainer.Get(), received);
    if (Image* m = receiveMark.Get()) m->gameObject().SetActive(received);
    // The label is a child of the received container, so for other statuses it is hidden along
    // with it and its text can stay as it is. A gift without coins has an empty text and hides the
    // label.
    if (Text* t = dayText.Get(); t && received) {
        t->setText(text);
        t->gameObject().SetActive(!text.empty());
    }
    if (Image* b = backGroundImage.Get()) b->setColor(s == RetentionItemStatus::Available ? availableCollor : defaultColor);
    // An empty sprite name leaves the present picture in place.
    if (Image* img = receiveBonusImage.Get(); img && !receiveBonusSprite.empty())
        img->setSprite(SpriteManager::GetSprite(receiveBonusSprite));
}

// Shrinks the gift away, grows the content in its place, then pops the tick. The steps add up to
// 0.15 + 0.3 + 0.3 + 0.15 + 0.15 + 0.2 + 0.15 + 0.7 = 2.1 seconds, after which onComplete runs.
void RetentionBonusItem::StartReceiveAnimation(std::function<void()> onComplete, const std::string& text) {
    GameObject* gift = giftImage.Get();
    GameObject* box = receiveBonusContainer.Get();
    Image* mark = receiveMark.Get();
    // Without one of the three parts there is nothing to animate, but onComplete still has to run:
    // the caller closes the window and pays the gift from it.
    if (!gift || !box || !mark) {
        if (onComplete) onComplete();
        return;
    }
    // The callbacks run later, when the widgets may be gone, so they hold Refs and check each one
    // instead of keeping the raw pointers.
    Ref<GameObject> g(gift), b(box);
    Ref<Image> m(mark);
    Ref<Text> dt = dayText;
    auto seq = Tween::NewSequence();
    seq.Append(Tween::Scale(&gift->transform(), 1.2f, 0.15f).SetEase(Ease::InOutCubic))
        .Append(Tween::Scale(&gift->transform(), 0.0f, 0.3f).SetEase(Ease::InOutCubic))
        .AppendCallback([g, b] {
            if (GameObject* o = g.Get()) o->SetActive(false);
            if (GameObject* o = b.Get()) {
                o->SetActive(true);
                // Scaled to zero in the same step that activates it, so the content is not seen at
                // full size before the next step grows it.
                o->transform().setLocalScale(Vec3(0));
            }
        })
        .Append(Tween::Scale(&box->transform(), 1.2f, 0.3f).SetEase(Ease::InOutCubic))
        .Append(Tween::Scale(&box->transform(), 1.0f, 0.15f).SetEase(Ease::InOutCubic))
        .AppendInterval(0.15f)
        .AppendCallback([dt, m, text] {
            if (Text* t = dt.Get()) {
                t->gameObject().SetActive(!text.empty());
                t->setText(text);
            }
            if (Image* i = m.Get()) {
                i->gameObject().SetActive(true);
                // The tick also starts from zero; the next two steps take it past its size to 1.2
                // and back to 1.
                i->transform().setLocalScale(Vec3(0));
            }
        })
        .Append(Tween::Scale(&mark->transform(), 1.2f, 0.2f))
        .Append(Tween::Scale(&mark->transform(), 1.0f, 0.15f))
        .AppendInterval(0.7f)
        .AppendCallback([onComplete] {
            if (onComplete) onComplete();
        });
}

// ---- the window ----

const std::vector<RetentionItemData>& RetentionWindow::ItemsData() {
    // Built on the first call and kept, so references into it stay valid. The index is the
    // zero-based gift number and must cover giftCount entries, because ShowWindow indexes this
    // list by tile.
    static const std::vector<RetentionItemData> data = {
        {300, "+300", HandView::Default},
        {0, "", HandView::NewsManBlack},
        {600, "+600", HandView::Miki2},
    };
    return data;
}

RetentionWindow* RetentionWindow::Instance() {
    // Looks the window up when it is asked for before Awake has set it, so the result may be null.
    if (!instance) instance = FindObjectOfType<RetentionWindow>();
    return instance.Get();
}

void RetentionWindow::Awake() {
    instance = this;
    // Built here and not in Start, because Start binds the claim button and may open the window
    // straight away.
    Build();
}

void RetentionWindow::Build() {
    const ui::Window w = ui::MakeWindow("RetentionWindow", sortingOrder);
    root = w.root;
    canvasGroup = w.group;
    Transform* p = &ui::Rect("Panel", w.safe, Vec2(0.5f), Vec2(0, 40), Vec2(1000, 1040))->transform();
    ui::Picture("Back", p, "Panel", Vec2(0), Vec2(1000, 1040));
    ui::Picture("Header", p, "PanelHeader", Vec2(0, 470), Vec2(820, 190));
    ui::Label("Title", p, "DAILY GIFT", 96, Vec2(0, 478), Vec2(700, 120), ui::kYellow);
    ui::Picture("Ribbon", p, "IconGift", Vec2(0, 300), Vec2(170, 170));
    ui::Label("Hint", p, "Come back every day for a new gift!", 50, Vec2(0, 170), Vec2(900, 70));
    for (int i = 0; i < giftCount; ++i) {
        // Tiles are spaced 305 apart around the middle one: x is -305, 0 and 305. At 285 wide that
        // leaves gaps of 20.
        GameObject* tile = ui::Rect("Gift", p, Vec2(0.5f), Vec2((i - 1) * 305.0f, -100), Vec2(285, 390));
        Transform* t = &tile->transform();
        auto* item = tile->AddComponent<RetentionBonusItem>();
        item->backGroundImage = ui::Picture("Back", t, "Card", Vec2(0), Vec2(285, 390));
        ui::Label("Day", t, "DAY " + std::to_string(i + 1), 48, Vec2(-6, 150), Vec2(220, 60));
        GameObject* gift = ui::Rect("GiftImage", t, Vec2(0.5f), Vec2(0, -10), Vec2(200, 200));
        ui::Picture("Glow", &gift->transform(), "Glow", Vec2(0), Vec2(260, 260), Color(1, 0.95f, 0.6f, 0.7f));
        ui::Picture("Gift", &gift->transform(), "IconGift", Vec2(0), Vec2(200, 200));
        item->giftImage = gift;
        GameObject* box = ui::Rect("Received", t, Vec2(0.5f), Vec2(0, -10), Vec2(240, 240));
        // A round plate, so a skin's white picture reads on the light tile.
        ui::Picture("Plate", &box->transform(), "ButtonRoundBlue", Vec2(0, 20), Vec2(200, 200));
        // No sprite yet: SetStatus sets it once the gift is known.
        item->receiveBonusImage = ui::Picture("Content", &box->transform(), nullptr, Vec2(0, 24), Vec2(150, 150));
        item->receiveBonusImage.Get()->preserveAspect = true;
        item->dayText = ui::Label("Text", &box->transform(), "", 60, Vec2(0, -120), Vec2(240, 70), ui::kYellow);
        item->receiveBonusContainer = box;
        // The tick is a child of the tile, not of the received container, so SetStatus and the
        // animation have to show it separately.
        item->receiveMark = ui::Picture("Tick", t, "IconTick", Vec2(122, 172), Vec2(72, 72));
        // Pushed in day order: the position in items is the reward index used by ShowWindow and
        // OnClaimButton.
        items.emplace_back(item);
    }
    claimButton = ui::MakePillButton("Claim", p, "ButtonGreen", "CLAIM", nullptr, Vec2(0, -410), Vec2(520, 150)).button;
}

void RetentionWindow::Start() {
    Ref<RetentionWindow> self(this);
    if (Button* b = claimButton.Get())
        b->onClick.Add(this, [self] {
            if (RetentionWindow* w = self.Get()) w->OnClaimButton();
        });
    // The record must be loaded before the check, which compares its day and gift index.
    LoadSave();
    CheckNeedOpen();
}

void RetentionWindow::OnDestroy() {
    // The event outlives this window, so its subscription is dropped here.
    GameManager::OnPrepareLevel.RemoveAll(this);
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    // Cleared only when it still points here, so a window that has since taken over as the
    // instance keeps its place.
    if (instance.Get() == this) instance.Reset();
}

void RetentionWindow::LoadSave() {
    // An unreadable record counts as a new player.
    auto stored = ::Save::SaveLoadDataManager::Load<std::optional<RetentionSave>>(RetentionSave::SaveKey);
    save = stored ? *stored : RetentionSave{};
    // The index is used to pick a tile and a gift, so a negative one restarts at the first. One of
    // 3 or more is left alone: CheckNeedOpen reads it as all gifts given.
    if (save.rewardIndex < 0) save.rewardIndex = 0;
}

void RetentionWindow::Save() { ::Save::SaveLoadDataManager::Save(RetentionSave::SaveKey, save); }

void RetentionWindow::CheckNeedOpen() {
    // Three reasons to stay shut: already shown this run, already opened on this day of the month,
    // or all three gifts given (rewardIndex 3).
    if (shownThisRun || save.LastDay == TodayOfMonth() || save.rewardIndex >= giftCount) return;
    // Dropped before deciding, so calling this again, also from the event itself, never leaves two
    // subscriptions. If the level is still unsuitable, the branch below subscribes afresh.
    GameManager::OnPrepareLevel.RemoveAll(this);
    waiting = false;
    const int level = LevelsManager::CurrentLevel();
    if (level <= 0 || LevelsManager::IsEventLevel(level)) {
        Ref<RetentionWindow> self(this);
        GameManager::OnPrepareLevel.Add(this, [self](int l) {
            if (RetentionWindow* w = self.Get()) w->OnPrepareLevel(l);
        });
        waiting = true;
        return;
    }
    ShowWindow();
}

// The level passed in is not used: CheckNeedOpen asks LevelsManager for the current one.
void RetentionWindow::OnPrepareLevel(int) {
    // A speed bonus level keeps the wait for the next level.
    if (GameManager::BonusLevelType == BonusLevelType::Speed) return;
    CheckNeedOpen();
}

void RetentionWindow::ShowWindow() {
    shownThisRun = true;
    SetOpen(true);
    // Both values are taken before the record moves on, since CloseWindow needs the old ones. With
    // rewardIndex 1 and LastDay 12 on the 13th, the offer is gift 1 from day 12, and the record in
    // memory becomes 2 and 13. Nothing is written to storage here.
    currentRewardIndex = save.rewardIndex;
    offeredFromDay = save.LastDay;
    save.LastDay = TodayOfMonth();
    save.rewardIndex += 1;
    const auto& data = ItemsData();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        RetentionBonusItem* item = items[size_t(i)].Get();
        if (!item) continue;
        // With gift 1 on offer, tile 0 is Received, tile 1 Available and tile 2 None.
        const RetentionItemStatus st = i == currentRewardIndex ? RetentionItemStatus::Available
                                       : i < currentRewardIndex ? RetentionItemStatus::Received
                                                                : RetentionItemStatus::None;
        item->SetStatus(st, data[size_t(i)].Text, GetSprite(i));
        item->transform().setLocalScale(Vec3(1));
    }
    if (Button* b = claimButton.Get()) {
        b->setInteractable(true);
        b->transform().setLocalScale(Vec3(1));
        // Any earlier pulse is killed before the endless one starts, so two never drive the same
        // scale. OnClaimButton ends it.
        Tween::Kill(&b->transform());
        Tween::PunchScale(&b->transform(), Vec3(0.08f), 0.6f, 6, 1).SetLoops(-1).SetUpdate(true);
    }
    FLICK_LOG("Daily gift: day " << currentRewardIndex + 1 << " offered");
}

// Names the picture for a gift's tile. A skin takes precedence over coins, so the third gift,
// which has both, shows the skin; its coins appear in the text.
std::string RetentionWindow::GetSprite(int rewardIndex) const {
    const auto& data = ItemsData();
    if (rewardIndex < 0 || rewardIndex >= static_cast<int>(data.size())) return "";
    const HandView skin = data[size_t(rewardIndex)].HanView;
    // The coins' picture, or the skin's white picture from the shop's catalogue.
    return skin == HandView::Default ? "Money" : ShopManager::GetShopData(skin).Sprite + "_White";
}

void RetentionWindow::OnClaimButton() {
    Button* b = claimButton.Get();
    // A disabled button means the gift is already being unwrapped. Refusing here keeps a second
    // press from starting another animation, and with it another close.
    if (!IsOpen() || (b && !b->interactable())) return;
    if (b) {
        b->setInteractable(false);  // stays off for the rest of the run
        // Killing the pulse can leave the button part way through a punch, hence the scale set
        // back to 1.
        Tween::Kill(&b->transform());
        b->transform().setLocalScale(Vec3(1));
    }
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
    const int index = currentRewardIndex;
    Ref<RetentionWindow> self(this);
    // With no tile to animate, the window closes and pays at once.
    RetentionBonusItem* item = index < static_cast<int>(items.size()) ? items[size_t(index)].Get() : nullptr;
    auto close = [self] {
        if (RetentionWindow* w = self.Get()) w->CloseWindow();
    };
    if (item) item->StartReceiveAnimation(close, ItemsData()[size_t(index)].Text);
    else close();
}

void RetentionWindow::CloseWindow() {
    // Guards the payment: a closed window pays nothing, and the window is shut before anything is
    // paid.
    if (!IsOpen()) return;
    SetOpen(false);
    const auto& data = ItemsData();
    if (currentRewardIndex < 0 || currentRewardIndex >= static_cast<int>(data.size())) return;
    const RetentionItemData& gift = data[size_t(currentRewardIndex)];
    const bool hasSkin = gift.HanView != HandView::Default;
    // The coins are stored by the stock service the moment they are added;
    // a gift whose coins were paid on an earlier close is not paid twice.
    if (gift.MoneyCount > 0 && save.PaidIndex != currentRewardIndex) {
        StockManager::Add(StockType::Money, gift.MoneyCount);
        PlayStats::Count("dailyGiftMoney", gift.MoneyCount);
        // The stored record differs from the one in memory on purpose. If the third gift is opened
        // on the 15th after the 14th, memory holds 3 and 15, while storage gets 2, 14 and
        // PaidIndex 2. After a quit on the skin screen, the next start offers gift 2 again and
        // PaidIndex skips its 600 coins.
        if (hasSkin) {
            // Its skin is still to be taken: the gift stays on offer, marked paid.
            save.PaidIndex = currentRewardIndex;
            ::Save::SaveLoadDataManager::Save(RetentionSave::SaveKey,
                                              RetentionSave{currentRewardIndex, offeredFromDay, currentRewardIndex});
        }
    }
    PlayStats::Count("dailyGifts");
    // A gift of coins alone is complete here, so the record advanced by ShowWindow is written at
    // once.
    if (!hasSkin) {
        save.PaidIndex = -1;
        Save();
        return;
    }
    // The free-gift skin screen presents the skin; taking it gives and wears
    // it through the shop, and only then is the gift recorded as taken.
    Ref<RetentionWindow> self(this);
    const HandView skin = gift.HanView;
    SkinRewardPanel::ShowPanel(
        [self, skin] {
            // The skin is captured by value, so it is given even if the window has been destroyed
            // meanwhile.
            ShopManager::SetNewHand(skin);
            PlayStats::Count("giftSkins");
            if (RetentionWindow* w = self.Get()) {
                // The record in memory already points at the next gift; clearing PaidIndex and
                // saving replaces the stored one that kept this gift on offer.
                w->save.PaidIndex = -1;
                w->Save();
            }
        },
        skin);
}

bool RetentionWindow::IsOpen() const {
    // The group's raycast blocking is the open state; there is no separate flag. Without a group
    // the window counts as closed, so claiming and closing do nothing.
    const CanvasGroup* g = canvasGroup.Get();
    return g && g->blocksRaycasts();
}

void RetentionWindow::SetOpen(bool open) {
    // The window sleeps (its object inactive) once it has faded out.
    ui::Fade(canvasGroup.Get(), open ? 1.0f : 0.0f, open ? 0.3f : 0.25f, open, true, true);
}
