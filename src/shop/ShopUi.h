#pragma once
// The shop's look (the shop, the skin reward, the skin trial) on the
// interface kit (ui/UiKit.h): its labels, its chunky buttons and the pop-ins
// and delayed fades they share; and the names and powers of the skins.
#include <string>

#include "combat/HandView.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "ui/UiKit.h"

namespace shopui {

inline constexpr engine::Color kOutline = engine::Color(0.12f, 0.14f, 0.3f, 0.9f);
// The dimmed world behind the shop's screens (it also catches taps meant for the game).
inline constexpr engine::Color kDim = engine::Color(0.04f, 0.06f, 0.2f, 0.72f);

// The shop's label: an outline that is heavier on large type and a soft drop
// shadow, best fit down to half the size. Does not catch the pointer.
inline engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vec2 pos, engine::Vec2 box,
                           int size, engine::Color c = engine::Colors::white) {
    return ui::WithShadow(ui::OutlinedLabel(name.c_str(), parent, "", size, pos, box, size > 60 ? 5.0f : 3.5f,
                                            kOutline, c),
                          engine::Color(0.05f, 0.06f, 0.18f, 0.35f), engine::Vec2(3, -4));
}

// A chunky sliced button with a caption; the caption is the child "Caption".
inline engine::Button* ChunkyButton(const std::string& name, engine::Transform* parent, const std::string& sprite,
                                    engine::Vec2 pos, engine::Vec2 size, const std::string& caption, int fontSize) {
    engine::Image* back = ui::PlainPicture(name.c_str(), parent, sprite, pos, size, ui::Fit::Sliced);
    back->raycastTarget = true;
    engine::Button* b = back->gameObject().AddComponent<engine::Button>();
    b->targetGraphic = back;
    engine::Text* t = Label("Caption", &back->transform(), engine::Vec2(0, 6), size - engine::Vec2(40, 30), fontSize);
    t->setText(caption);
    return b;
}

// Pops a widget in: from nothing to a little over full size, then settles.
inline void PopIn(engine::Transform* t, float delay) {
    engine::Tween::Kill(t);
    t->setLocalScale(engine::Vec3(0));
    auto seq = engine::Tween::NewSequence();
    seq.AppendInterval(delay)
        .Append(engine::Tween::Scale(t, 1.2f, 0.15f).SetEase(engine::Ease::Linear))
        .Append(engine::Tween::Scale(t, 1.0f, 0.05f));
    seq.SetUpdate(true);
}

} // namespace shopui

namespace shopui {

// The name a player reads for a skin.
inline std::string SkinTitle(HandView v) {
    switch (v) {
        case HandView::Default: return "Classic";
        case HandView::Vampire: return "Vampire";
        case HandView::Stickman: return "Stickman";
        case HandView::Woman: return "Glamour";
        case HandView::KnittedBandit: return "Knitted Bandit";
        case HandView::Orc: return "Orc";
        case HandView::Miki: return "Cartoon Glove";
        case HandView::Miki2: return "Shadow Glove";
        case HandView::Boxer: return "Boxer";
        case HandView::NewsMan: return "News Anchor";
        case HandView::LowGravity: return "Low Gravity Robot";
        case HandView::ChickenWizard: return "Chicken Wizard";
        case HandView::SheepWizard: return "Sheep Wizard";
        case HandView::NakedHand: return "Enchanter";
        case HandView::NakedHand2: return "Sea Enchanter";
        case HandView::HulkHand: return "Brute";
        case HandView::NewsManBlack: return "Night Anchor";
        case HandView::IceCream: return "Ice Cream";
        case HandView::Flowers: return "Flowers";
        case HandView::Money: return "Money";
        case HandView::Goalkeeper: return "Goalkeeper";
        case HandView::Freddy: return "Night Blades";
        case HandView::Thanos: return "Titan Gauntlet";
        case HandView::Unknown1: return "Lava";
        case HandView::Unknown2: return "Frost";
        case HandView::Unknown3: return "Candy";
        case HandView::Unknown4: return "Golden";
        case HandView::Unknown5: return "Ghost";
    }
    return ToString(v);
}

// What a trial or reward hand does in play, for the offer screens.
inline std::string SkinPower(HandView v) {
    switch (v) {
        case HandView::LowGravity: return "Enemies float in low gravity!";
        case HandView::HulkHand: return "Triple flick power!";
        // The spell hands cast once transformation is part of the game; until
        // then they promise only their look.
        case HandView::SheepWizard:
        case HandView::ChickenWizard:
        case HandView::NakedHand: return "A magic hand for this level!";
        default: return "A brand new look for your hand!";
    }
}

} // namespace shopui

namespace shopui {

// A widget that fades in after a delay (a decline button that waits so the
// offer is seen first); it takes no taps until it is visible.
inline void DelayedFadeIn(engine::GameObject* go, float delay, float seconds = 0.35f) {
    if (!go) return;
    engine::CanvasGroup* g = go->GetComponent<engine::CanvasGroup>();
    if (!g) g = go->AddComponent<engine::CanvasGroup>();
    engine::Tween::Kill(g);
    go->SetActive(true);
    g->setAlpha(0);
    g->setInteractable(false);
    g->setBlocksRaycasts(false);
    engine::Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 1.0f, seconds)
        .SetDelay(delay)
        .SetUpdate(true)
        .OnComplete([g] {
        g->setInteractable(true);
        g->setBlocksRaycasts(true);
    });
}

inline void HideWidget(engine::GameObject* go) {
    if (!go) return;
    if (engine::CanvasGroup* g = go->GetComponent<engine::CanvasGroup>()) engine::Tween::Kill(g);
    go->SetActive(false);
}

} // namespace shopui
