#pragma once
// The upgrades on the level start screen: one card per upgrade (flick power,
// skill charge, super flick power) showing its level and the price of the next
// step, 50 coins times the level. A card the player can afford shows the price
// on a green tag and nudges for attention; one they cannot shows an
// advertisement tag instead (a watched advertisement pays for the step); a
// card at level 30 shows MAX and ignores presses. Every change of the balance
// refreshes the cards.
//
// It shows itself while the start screen is up, from the fourth level on and
// never in a bonus level, on a canvas above the start screen so its presses
// are its own. U toggles it (debug control).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "skills/PlayerUpgrades.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class UpgradeItem : public engine::Behaviour {
public:
    UpgradeType upgradeType = UpgradeType::FlickPower;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> softPanel, rewardAdPanel, maxLevelPanel;
    bool isMaxLevel = false;
    bool attention = false;  // nudges while affordable

    void UpdatePanel(int cost, int currentLevel);
    void SetMaxLevelState(int currentLevel);
};

class UpgradesPanel : public engine::Behaviour {
public:
    static constexpr int upgradeMaxLevel = 30;
    static constexpr int upgradeCost = 50;
    static constexpr int sortingOrder = 12;  // above the start screen
    static constexpr int firstLevel = 3;     // shown from this level index on

    static UpgradesPanel* Instance();
    // The price of the next step from level L: 50·L.
    static int Price(int level) { return upgradeCost * level; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    bool IsShown() const;
    void UpdateItems();
    void OnButtonClick(UpgradeItem& item);
    void OnBuyUpgrade(UpgradeType type, int cost);
    const std::vector<engine::Ref<UpgradeItem>>& Items() const { return items; }

private:
    void Build();
    engine::Ref<engine::GameObject> container;
    std::vector<engine::Ref<UpgradeItem>> items;
    float attentionClock = 0;
    static inline engine::Ref<UpgradesPanel> instance;
};
