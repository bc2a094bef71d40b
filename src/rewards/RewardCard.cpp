/*
 * Turns a reward's kind and amount into the colours, title, picture and label of a card. Build
 * creates the widgets once and keeps Refs to them; Show restyles those same widgets, so one face
 * can present many rewards in turn. Show before Build only records the reward, as there are no
 * widgets to change yet.
 */
#include "rewards/RewardCard.h"

#include <string>

#include "platform/ui/RectTransform.h"
#include "shop/ShopManager.h"
#include "shop/SpriteManager.h"
#include "ui/UiKit.h"

using namespace engine;

RewardCardColors CardColors(RewardRouletteType kind) {
    switch (kind) {
        case RewardRouletteType::Skin: return {Color32(183, 71, 255), Color32(155, 0, 255), Color32(74, 0, 128)};
        case RewardRouletteType::Money: return {Color32(96, 202, 91), Color32(10, 178, 0), Color32(10, 92, 20)};
        case RewardRouletteType::ExtraMoney:
            return {Color32(254, 212, 41), Color32(229, 147, 40), Color32(140, 70, 0)};
        case RewardRouletteType::Mystery: return {Color32(252, 41, 254), Color32(254, 41, 37), Color32(120, 0, 90)};
    }
    // Reached for a value outside the four kinds: a white card with the usual outline.
    return {Colors::white, Colors::white, ui::kOutline};
}

void RewardCardFace::Build(Transform* parent) {
    backImage = ui::Picture("BackImage", parent, "Card", Vec2(0), Vec2(width, height));
    titleBackImage = ui::Picture("TitleBackImage", parent, "CardTitle", Vec2(0, 112), Vec2(width - 28, 62));
    titleText = ui::Label("TitleText", parent, "", 40, Vec2(0, 115), Vec2(width - 50, 54));
    rewardImage = ui::Picture("RewardImage", parent, "Money", Vec2(0, -6), Vec2(120, 120));
    countText = ui::Label("CountText", parent, "", 54, Vec2(0, -104), Vec2(width - 30, 66));
}

void RewardCardFace::Show(const RewardRouletteData& data) {
    shown = data;
    const RewardCardColors c = CardColors(data.RewardType);
    std::string title, sprite;
    bool count = false, large = false;
    switch (data.RewardType) {
        case RewardRouletteType::Money: title = "Money", sprite = "Money", count = true; break;
        case RewardRouletteType::ExtraMoney: title = "Extra", sprite = "ExtraMoney", count = true; break;
        case RewardRouletteType::Skin:
            title = "Skin", large = true;
            // The catalogue is checked first, so shop data is asked for only when the skin is
            // listed.
            if (ShopManager::InCatalogue(data.HandView)) sprite = ShopManager::GetShopData(data.HandView).Sprite + "_White";
            break;
        case RewardRouletteType::Mystery: title = "Mystery", sprite = "Mystery", large = true; break;
    }
    if (Image* b = backImage.Get()) b->setColor(c.back);
    if (Image* t = titleBackImage.Get()) t->setColor(c.titleBack);
    if (Text* t = titleText.Get()) {
        t->setText(title);
        t->outlineColor = c.outline;
    }
    if (Image* r = rewardImage.Get()) {
        r->setSprite(SpriteManager::GetSprite(sprite));
        RectTransform* rt = r->GetComponent<RectTransform>();
        // Size and position are set on each call, because the card may have shown another kind
        // before. A 120 picture at y -6 ends at -66, just above the amount label, whose top is
        // -71. Kinds without an amount use that room: 140 at y -23 reaches down to -93.
        rt->setSizeDelta(large ? Vec2(140) : Vec2(120));
        rt->setAnchoredPosition(large ? Vec2(0, -23) : Vec2(0, -6));
    }
    if (Text* t = countText.Get()) {
        // The text is set even while hidden; for the coin kinds a Count of 250 reads "+250".
        t->gameObject().SetActive(count);
        t->setText("+" + std::to_string(data.Count));
        t->outlineColor = c.outline;
    }
}
