#pragma once
// Building blocks of the shop's screens (the shop, the skin reward, the skin
// trial): rectangles, labels, pictures and chunky buttons in the game's
// interface style, and the fades and pop-ins they share. Pictures are only
// decoded where there is a window to show them.
#include <string>

#include "combat/HandView.h"
#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace shopui {

inline constexpr engine::Color kOutline = engine::Color(0.12f, 0.14f, 0.3f, 0.9f);

inline engine::GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform* rt = go->AddComponent<engine::RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

inline engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vec2 pos, engine::Vec2 box,
                           int size, engine::Color c = engine::Colors::white, engine::Vec2 anchor = engine::Vec2(0.5f)) {
    engine::Text* t = Box(name, parent, anchor, pos, box)->AddComponent<engine::Text>();
    t->fontSize = size;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = size / 2;
    t->wrap = false;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->outline = true;
    t->outlineWidth = size > 60 ? 5.0f : 3.5f;
    t->outlineColor = kOutline;
    t->shadow = true;
    t->shadowColor = engine::Color(0.05f, 0.06f, 0.18f, 0.35f);
    t->setColor(c);
    return t;
}

inline void SetSprite(engine::Image* img, const std::string& sprite) {
    if (!engine::App::Headless()) img->setSprite(engine::SpriteLibrary::Get(sprite));
}

inline engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& sprite,
                              engine::Vec2 pos, engine::Vec2 size, engine::Color c = engine::Colors::white,
                              bool sliced = false, engine::Vec2 anchor = engine::Vec2(0.5f)) {
    engine::Image* img = Box(name, parent, anchor, pos, size)->AddComponent<engine::Image>();
    SetSprite(img, sprite);
    img->preserveAspect = !sliced;
    if (sliced) img->type = engine::Image::Type::Sliced;
    img->raycastTarget = false;
    img->setColor(c);
    return img;
}

// A chunky sliced button with a caption; the caption is the child "Caption".
inline engine::Button* ChunkyButton(const std::string& name, engine::Transform* parent, const std::string& sprite,
                                    engine::Vec2 pos, engine::Vec2 size, const std::string& caption, int fontSize) {
    engine::Image* back = Picture(name, parent, sprite, pos, size, engine::Colors::white, true);
    back->raycastTarget = true;
    engine::Button* b = back->gameObject().AddComponent<engine::Button>();
    b->targetGraphic = back;
    engine::Text* t = Label("Caption", &back->transform(), engine::Vec2(0, 6), size - engine::Vec2(40, 30), fontSize);
    t->setText(caption);
    return b;
}

template <class G>
engine::TweenHandle FadeTo(G* g, float alpha, float seconds) {
    return engine::Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, alpha, seconds);
}

// A screen's root: its own canvas over the game's screens, a group to fade,
// and a safe-area child that holds the content.
struct ScreenRoot {
    engine::GameObject* root = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Transform* safe = nullptr;
};
inline ScreenRoot MakeScreen(const std::string& name, int sortingOrder) {
    ScreenRoot s;
    s.root = engine::GameObject::Create(name);
    engine::GameObject::DontDestroyOnLoad(s.root);
    s.root->AddComponent<engine::RectTransform>();
    s.root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    s.group = s.root->AddComponent<engine::CanvasGroup>();
    s.group->setAlpha(0);
    s.group->setBlocksRaycasts(false);
    s.group->setInteractable(false);
    // The dimmed world behind the screen; it also catches taps meant for the game.
    engine::Image* dim = Box("Dim", &s.root->transform(), engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(0))
                             ->AddComponent<engine::Image>();
    dim->rectTransform().Stretch();
    dim->setColor(engine::Color(0.04f, 0.06f, 0.2f, 0.72f));
    engine::GameObject* safe = engine::GameObject::Create("SafeArea", &s.root->transform());
    safe->AddComponent<engine::RectTransform>()->Stretch();
    safe->AddComponent<engine::SafeArea>();
    s.safe = &safe->transform();
    s.root->SetActive(false);
    return s;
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
    FadeTo(g, 1.0f, seconds).SetDelay(delay).SetUpdate(true).OnComplete([g] {
        g->setInteractable(true);
        g->setBlocksRaycasts(true);
    });
}

inline void HideWidget(engine::GameObject* go) {
    if (!go) return;
    if (engine::CanvasGroup* g = go->GetComponent<engine::CanvasGroup>()) engine::Tween::Kill(g);
    go->SetActive(false);
}

// Opens and closes a screen root with the screens' fade.
inline void OpenScreen(engine::GameObject* root, engine::CanvasGroup* g, float seconds) {
    if (!root || !g) return;
    root->SetActive(true);
    engine::Tween::Kill(g);
    FadeTo(g, 1.0f, seconds).SetUpdate(true);
    g->setBlocksRaycasts(true);
    g->setInteractable(true);
}
inline void CloseScreen(engine::GameObject* root, engine::CanvasGroup* g, float seconds) {
    if (!root || !g) return;
    engine::Tween::Kill(g);
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
    engine::Ref<engine::GameObject> r(root);
    FadeTo(g, 0.0f, seconds).SetUpdate(true).OnComplete([r] {
        if (engine::GameObject* o = r.Get()) o->SetActive(false);
    });
}

} // namespace shopui
