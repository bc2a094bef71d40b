/*
 * Builds the row of hearts once, then polls the game state every frame. Visibility is applied on
 * each update, but the hearts are repainted only when the count differs from the one last drawn.
 * That count starts at -1, which no real count equals, so the first update always paints.
 */
#include "ui/HitsLeftIndicator.h"

#include "combat/PlayerDeath.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
const Color kFull(1, 1, 1, 1);
const Color kEmpty(0.35f, 0.35f, 0.4f, 0.55f);
} // namespace

HitsLeftIndicator* HitsLeftIndicator::Make(Transform* parent) {
    GameObject* root = GameObject::Create("HitsLeft", parent);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    auto* group = root->AddComponent<CanvasGroup>();
    group->setAlpha(0);
    // The indicator is display only, so presses pass through it.
    group->setBlocksRaycasts(false);
    auto* self = root->AddComponent<HitsLeftIndicator>();
    self->group = group;
    GameObject* row = GameObject::Create("Hearts", &root->transform());
    auto* rowRect = row->AddComponent<RectTransform>();
    rowRect->Stretch();
    // Inside the top-left corner, clear of the notch and of the level strip.
    for (int i = 0; i < PlayerDeath::maxHealth; ++i) {
        GameObject* go = GameObject::Create("Heart" + std::to_string(i), &row->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->setAnchors(Vec2(0, 1), Vec2(0, 1));
        rt->setSizeDelta(Vec2(heartSize));
        // Each heart is measured from the top-left corner, one step being 64 + 10 = 74: the first
        // is at x = 70, the third at 70 + 2 * 74 = 218.
        rt->setAnchoredPosition(Vec2(70 + i * (heartSize + 10), -230));
        auto* img = go->AddComponent<Image>();
        img->setSprite(SpriteLibrary::Get("IconHeart"));
        img->preserveAspect = true;
        img->raycastTarget = false;
        self->hearts.emplace_back(img);
    }
    return self;
}

bool HitsLeftIndicator::Visible() const {
    return GameManager::IsGameStarted && GameManager::BonusLevelType == BonusLevelType::None;
}

void HitsLeftIndicator::Update() {
    if (CanvasGroup* g = group.Get()) g->setAlpha(Visible() ? 1.0f : 0.0f);
    const PlayerDeath* player = PlayerDeath::Instance();
    // Before the first zone wakes the player has not been given hits yet: all four.
    int left = PlayerDeath::maxHealth;
    // Death is tested first because a health of zero on a living player means the hits are not set
    // yet and counts as full.
    if (player) left = player->isDead ? 0 : (player->health > 0 ? player->health : PlayerDeath::maxHealth);
    if (left == shown) return;
    for (int i = 0; i < static_cast<int>(hearts.size()); ++i) {
        Image* img = hearts[static_cast<size_t>(i)].Get();
        if (!img) continue;
        // Going from 3 hits to 2, only heart 2 pops: heart 3 was already empty, since 3 > 3 is
        // false. On the first paint nothing pops, as -1 is below every index.
        const bool full = i < left;
        img->setColor(full ? kFull : kEmpty);
        // The heart just lost pops, so the eye finds it.
        if (!full && shown > i) {
            Tween::Kill(&img->transform());
            // A punch killed halfway leaves the heart at an odd scale, and the next punch would
            // start from it.
            img->transform().setLocalScale(Vec3(1));
            Tween::PunchScale(&img->transform(), Vec3(0.6f), 0.35f).SetUpdate(true);
        }
    }
    shown = left;
}
