/*
 * Keeps three upgrade cards in step with the player's coins and upgrade levels, and turns a press
 * on one into a purchase. Awake builds the cards hidden under their own root object; Start
 * connects the buttons and the stock, level and debug events, which from then on drive Show, Hide
 * and UpdateItems. A press goes through OnButtonClick, which takes coins or offers a rewarded
 * advertisement, and both ways end in OnBuyUpgrade. The cards hold display state only: level and
 * balance are read afresh for each refresh and each purchase.
 */
#include "skills/UpgradesPanel.h"

#include <cmath>

#include "ads/ApplovinManager.h"
#include "ads/FirebaseAnalytics.h"
#include "audio/SoundManager.h"
#include "combat/Hand.h"
#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "skills/SkillPanel.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// Only the addresses of these two variables matter: they are the keys under which Start adds the
// handlers and OnDestroy removes them. Their values are never read.
char levelKey, stockKey;

// The name becomes the card's object name, the end of its icon's picture name ("IconFlickPower")
// and part of the advertisement and analytics ids ("upgrade_FlickPower"), so changing a string
// here reaches all of them.
const char* UpgradeName(UpgradeType t) {
    switch (t) {
    case UpgradeType::FlickPower: return "FlickPower";
    case UpgradeType::SkillCharge: return "SkillCharge";
    case UpgradeType::SuperFlickPower: return "SuperFlickPower";
    }
    return "FlickPower";
}

// What the player reads on the card.
const char* UpgradeTitle(UpgradeType t) {
    switch (t) {
    case UpgradeType::FlickPower: return "FLICK";
    case UpgradeType::SkillCharge: return "CHARGE";
    case UpgradeType::SuperFlickPower: return "SUPER";
    }
    return "";
}

} // namespace

// Leaves exactly one of the three tags active. The comparison includes equality: 150 coins against
// a price of 150 show the green tag.
void UpgradeItem::UpdatePanel(int cost, int currentLevel) {
    const bool affordable = ScoreManager::GetTotalCoins() >= cost;
    isMaxLevel = false;
    if (GameObject* p = softPanel.Get()) p->SetActive(affordable);
    if (GameObject* p = rewardAdPanel.Get()) p->SetActive(!affordable);
    if (GameObject* p = maxLevelPanel.Get()) p->SetActive(false);
    if (Text* t = levelText.Get()) t->setText("Lvl " + std::to_string(currentLevel));
    if (Text* t = costText.Get()) t->setText(std::to_string(cost));
    attention = affordable;
}

// The flag makes OnButtonClick return at once, and clearing attention stops the nudges from
// Update. UpdatePanel undoes both.
void UpgradeItem::SetMaxLevelState(int currentLevel) {
    attention = false;
    isMaxLevel = true;
    if (Text* t = levelText.Get()) t->setText("Lvl " + std::to_string(currentLevel));
    if (GameObject* p = softPanel.Get()) p->SetActive(false);
    if (GameObject* p = rewardAdPanel.Get()) p->SetActive(false);
    if (GameObject* p = maxLevelPanel.Get()) p->SetActive(true);
}

// Searches the scene when no panel is remembered, so it can answer before Awake has run. The
// result may still be null.
UpgradesPanel* UpgradesPanel::Instance() {
    if (!instance) instance = FindObjectOfType<UpgradesPanel>();
    return instance.Get();
}

void UpgradesPanel::Awake() {
    instance = this;
    Build();
}

// The container is created without a parent and is kept across level loads, so it does not go away
// together with this component; OnDestroy has to destroy it.
void UpgradesPanel::Build() {
    GameObject* root = GameObject::Create("UpgradesPanel");
    GameObject::DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    container = root;
    GameObject* safe = GameObject::Create("SafeArea", &root->transform());
    safe->AddComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();
    GameObject* row = ui::Rect("Items", &safe->transform(), Vec2(0.5f, 0), Vec2(0, 700), Vec2(960, 330));
    const UpgradeType types[] = {UpgradeType::FlickPower, UpgradeType::SkillCharge, UpgradeType::SuperFlickPower};
    for (int i = 0; i < 3; ++i) {
        const UpgradeType type = types[i];
        // The offsets come out as -320, 0 and 320. Cards 290 wide then leave gaps of 30 and span
        // 930 of the row's 960.
        GameObject* card = ui::Rect(UpgradeName(type), &row->transform(), Vec2(0.5f), Vec2((i - 1) * 320.0f, 0), Vec2(290, 320));
        Transform* c = &card->transform();
        Image* back = ui::PlainPicture("Card", c, "Card", Vec2(0), Vec2(290, 320), ui::Fit::Stretch);
        // The background takes the pointer, so the whole card is the press area and not just the
        // tag.
        back->raycastTarget = true;
        auto* item = card->AddComponent<UpgradeItem>();
        item->upgradeType = type;
        item->button = card->AddComponent<Button>();
        ui::PlainPicture("Icon", c, std::string("Icon") + UpgradeName(type), Vec2(0, 38), Vec2(130, 130), ui::Fit::Stretch);
        ui::OutlinedLabel("Title", c, "", 40, Vec2(0, 122), Vec2(250, 46), 4, ui::kOutline, Color(1.0f, 0.85f, 0.3f, 1))->setText(UpgradeTitle(type));
        item->levelText = ui::OutlinedLabel("Level", c, "", 44, Vec2(0, -50), Vec2(250, 50), 4, ui::kOutline);
        // Price on a green tag with a coin; an advertisement tag; or MAX.
        GameObject* soft = ui::Rect("Soft", c, Vec2(0.5f), Vec2(0, -112), Vec2(250, 80));
        ui::PlainPicture("Tag", &soft->transform(), "ButtonGreen", Vec2(0), Vec2(250, 80), ui::Fit::Stretch);
        ui::PlainPicture("Coin", &soft->transform(), "Coin", Vec2(-78, 2), Vec2(58, 58), ui::Fit::Stretch);
        item->costText = ui::OutlinedLabel("Cost", &soft->transform(), "", 46, Vec2(28, 2), Vec2(150, 64), 4, ui::kOutline);
        GameObject* ad = ui::Rect("RewardAd", c, Vec2(0.5f), Vec2(0, -112), Vec2(250, 80));
        ui::PlainPicture("Tag", &ad->transform(), "ButtonPurple", Vec2(0), Vec2(250, 80), ui::Fit::Stretch);
        ui::PlainPicture("Ad", &ad->transform(), "IconAd", Vec2(0, 2), Vec2(104, 62), ui::Fit::Stretch);
        GameObject* max = ui::Rect("Max", c, Vec2(0.5f), Vec2(0, -112), Vec2(250, 80));
        ui::PlainPicture("Tag", &max->transform(), "ButtonGrey", Vec2(0), Vec2(250, 80), ui::Fit::Stretch);
        ui::OutlinedLabel("MaxText", &max->transform(), "", 46, Vec2(0, 2), Vec2(200, 64), 4, ui::kOutline)->setText("MAX");
        // The three tags lie on the same spot, so whoever changes them must leave only one active
        // or they cover each other.
        item->softPanel = soft;
        item->rewardAdPanel = ad;
        item->maxLevelPanel = max;
        items.emplace_back(item);
    }
    // The level and cost texts are still empty here; Show fills them through UpdateItems.
    root->SetActive(false);
}

void UpgradesPanel::Start() {
    Ref<UpgradesPanel> self(this);
    for (auto& i : items)
        if (UpgradeItem* item = i.Get())
            if (Button* b = item->button.Get()) {
                // Each handler needs its own reference to its card. Both references are checked at
                // the press, as the panel or the card may be gone by then.
                Ref<UpgradeItem> it(item);
                b->onClick.Add(this, [self, it] {
                    if (UpgradesPanel* p = self.Get(); p && it) p->OnButtonClick(*it.Get());
                });
            }
    // Debug control: U shows or hides the panel.
    DebugControls::UpgradesPanelKey.AddUnique(this, [self] {
        if (UpgradesPanel* p = self.Get()) {
            if (p->IsShown()) p->Hide();
            else p->Show();
        }
    });
    // This event takes an integer key, hence the cast address. Removing the key first keeps a
    // repeated registration from leaving two handlers.
    const auto key = reinterpret_cast<std::uintptr_t>(&stockKey);
    StockManager::OnStockUpdate.Remove(key);
    StockManager::OnStockUpdate.Add(key, [self] {
        if (UpgradesPanel* p = self.Get()) p->UpdateItems();
    });
    // The start screen opens when a level has loaded, and closes with the tap.
    GameManager::OnPrepareLevel.AddUnique(&levelKey, [self](int level) {
        UpgradesPanel* p = self.Get();
        if (!p) return;
        // Level index 3 in an ordinary level shows the panel; index 2, or a bonus level, hides it.
        // The explicit Hide matters because the container survives level loads and could still be
        // open.
        if (level >= firstLevel && GameManager::BonusLevelType == BonusLevelType::None) p->Show();
        else p->Hide();
    });
    GameManager::OnStartLevel.AddUnique(&levelKey, [self](int) {
        if (UpgradesPanel* p = self.Get()) p->Hide();
    });
}

void UpgradesPanel::OnDestroy() {
    DebugControls::UpgradesPanelKey.RemoveAll(this);
    StockManager::OnStockUpdate.Remove(reinterpret_cast<std::uintptr_t>(&stockKey));
    GameManager::OnPrepareLevel.RemoveAll(&levelKey);
    GameManager::OnStartLevel.RemoveAll(&levelKey);
    if (GameObject* c = container.Get()) GameObject::Destroy(c);
    // Cleared only while it still points here, so a newer panel that has taken the place stays
    // registered.
    if (instance.Get() == this) instance.Reset();
}

void UpgradesPanel::Update() {
    if (!IsShown()) return;
    // The affordable cards nudge one after another, half a second apart.
    attentionClock += Time::unscaledDeltaTime();
    const float period = 3.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        UpgradeItem* item = items[i].Get();
        if (!item || !item->attention) continue;
        // Each card runs on a clock delayed by its place in the row, and nudges in the frame where
        // that clock enters a new period of 3 seconds. The card at index 1 nudges at about 0.5,
        // 3.5 and 6.5 seconds after Show, the one at index 2 at 1, 4 and 7. A card that is skipped
        // keeps its slot, so the others do not shift.
        const float t = attentionClock - 0.5f * static_cast<float>(i);
        const float prev = t - Time::unscaledDeltaTime();
        if (t >= 0 && std::floor(t / period) != std::floor(prev / period))
            Tween::PunchScale(&item->transform(), Vec3(0.08f), 0.4f, 8, 1).SetUpdate(true);
    }
}

bool UpgradesPanel::IsShown() const {
    const GameObject* c = container.Get();
    return c && c->activeSelf();
}

// Restarts the nudge rhythm and refreshes the cards, as levels may have changed while they were
// hidden.
void UpgradesPanel::Show() {
    if (GameObject* c = container.Get()) c->SetActive(true);
    attentionClock = 0;
    UpdateItems();
}

void UpgradesPanel::Hide() {
    if (GameObject* c = container.Get()) c->SetActive(false);
}

void UpgradesPanel::UpdateItems() {
    for (auto& i : items) {
        UpgradeItem* item = i.Get();
        if (!item) continue;
        // A level of 30 or more gives the MAX state; below that the price follows from the level,
        // so level 4 costs 200.
        const int level = PlayerUpgrades::GetUpgrade(item->upgradeType).Level;
        if (level >= upgradeMaxLevel) item->SetMaxLevelState(level);
        else item->UpdatePanel(Price(level), level);
    }
}

void UpgradesPanel::OnButtonClick(UpgradeItem& item) {
    if (item.isMaxLevel) return;
    const UpgradeType type = item.upgradeType;
    // Level and price are worked out again here instead of being taken from the card, whose texts
    // are only a picture of the last refresh.
    const int level = PlayerUpgrades::GetUpgrade(type).Level;
    if (level >= upgradeMaxLevel) return;
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
    const int price = Price(level);
    if (ScoreManager::GetTotalCoins() < price) {
        Ref<UpgradesPanel> self(this);
        // The callback keeps the upgrade type by value, not the card, because the answer may come
        // after the card is gone. Without success nothing changes; with it the step is bought at
        // cost 0.
        ApplovinManager::ShowRewardedAd(
            [self, type](bool success) {
                if (UpgradesPanel* p = self.Get(); p && success) p->OnBuyUpgrade(type, 0);
            },
            std::string("upgrade_") + UpgradeName(type));
        return;
    }
    StockManager::Take(StockType::Money, price);
    OnBuyUpgrade(type, price);
}

// Takes no coins itself: the caller has already paid. A cost of 0 marks a step earned by an
// advertisement, and analytics tells the two kinds apart by it.
void UpgradesPanel::OnBuyUpgrade(UpgradeType type, int cost) {
    PlayerUpgrades::LevelUp(type);
    FirebaseAnalytics::OnUnlock(std::string("upgrade_") + UpgradeName(type),
                                cost == 0 ? UnlockType::ad_watch : UnlockType::buy, cost);
    PlayStats::Count("upgradesBought");
    // Must follow LevelUp to show the new level and price. It cannot be left to the stock event,
    // since a step earned by an advertisement takes no coins here.
    UpdateItems();
    if (SkillPanel* s = SkillPanel::Instance()) s->StartLvlUpAnimation();
    if (type == UpgradeType::FlickPower) Hand::PlayPowerUp();
}
