#pragma once
// Builders shared by the windows that open over the start screen (the daily
// gift, the quests, the rate prompt, the settings): each window is a canvas
// of its own that survives level loads, faded through a canvas group; while
// it shows it takes every press (a dimmed backdrop catches the ones outside
// its panel), so a press on the window never reaches the start screen's tap
// area under it.
#include <string>

#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace panelkit {

inline engine::GameObject* Box(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                                engine::Vec2 size) {
    using namespace engine;
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

// An image of a named sprite (decoded only where there is a window); "" is a plain quad.
inline engine::Image* Picture(const char* name, engine::Transform* parent, const std::string& sprite,
                              engine::Vec2 pos, engine::Vec2 size, engine::Color c = engine::Colors::white) {
    using namespace engine;
    Image* img = Box(name, parent, Vec2(0.5f), pos, size)->AddComponent<Image>();
    if (!sprite.empty() && !App::Headless()) img->setSprite(SpriteLibrary::Get(sprite));
    img->preserveAspect = false;
    img->raycastTarget = false;
    img->setColor(c);
    return img;
}

inline engine::Text* Label(const char* name, engine::Transform* parent, engine::Vec2 pos, engine::Vec2 box, int size,
                           const std::string& text, engine::Color c = engine::Colors::white) {
    using namespace engine;
    Text* t = Box(name, parent, Vec2(0.5f), pos, box)->AddComponent<Text>();
    t->fontSize = size;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = size / 2;
    t->wrap = false;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->setColor(c);
    t->outline = true;
    t->outlineWidth = 5;
    t->outlineColor = Color(0.1f, 0.1f, 0.25f, 0.95f);
    t->setText(text);
    return t;
}

// A pill button: the back picture, an optional icon at its left, a label.
inline engine::Button* PillButton(const char* name, engine::Transform* parent, engine::Vec2 pos, engine::Vec2 size,
                                  const std::string& sprite, const std::string& icon, const std::string& text,
                                  int fontSize) {
    using namespace engine;
    Image* back = Picture(name, parent, sprite, pos, size);
    back->raycastTarget = true;
    Transform* b = &back->transform();
    if (!icon.empty()) Picture("Icon", b, icon, Vec2(-size.x * 0.5f + size.y * 0.62f, 2), Vec2(size.y * 0.75f));
    if (!text.empty())
        Label("Text", b, Vec2(icon.empty() ? 0 : size.y * 0.3f, 2), Vec2(size.x - size.y * 0.6f, size.y * 0.8f),
              fontSize, text);
    return back->gameObject().AddComponent<Button>();
}

// A round icon button.
inline engine::Button* IconButton(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                                  float size, const std::string& back, const std::string& icon) {
    using namespace engine;
    GameObject* go = Box(name, parent, anchor, pos, Vec2(size));
    Image* img = go->AddComponent<Image>();
    if (!App::Headless()) img->setSprite(SpriteLibrary::Get(back));
    img->raycastTarget = true;
    Picture("Icon", &go->transform(), icon, Vec2(0, 3), Vec2(size * 0.62f));
    return go->AddComponent<Button>();
}

// The window's root: a canvas at `sortingOrder` with a closed canvas group,
// a dim backdrop that catches presses, and a safe-area child (returned).
inline engine::Transform* Window(const char* name, int sortingOrder, engine::Ref<engine::GameObject>& root,
                                 engine::Ref<engine::CanvasGroup>& group, engine::Image** backdrop = nullptr,
                                 float dim = 0.78f) {
    using namespace engine;
    GameObject* r = GameObject::Create(name);
    GameObject::DontDestroyOnLoad(r);
    r->AddComponent<RectTransform>();
    r->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    CanvasGroup* g = r->AddComponent<CanvasGroup>();
    g->setAlpha(0);
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
    root = r;
    group = g;
    Image* d = Picture("Dim", &r->transform(), "", Vec2(0), Vec2(0), Color(0.05f, 0.06f, 0.16f, dim));
    d->rectTransform().Stretch();
    d->raycastTarget = true;
    if (backdrop) *backdrop = d;
    GameObject* safe = GameObject::Create("SafeArea", &r->transform());
    safe->AddComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();
    r->SetActive(false);
    return &safe->transform();
}

template <class G>
engine::TweenHandle FadeTo(G* g, float alpha, float seconds) {
    return engine::Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, alpha, seconds)
        .SetUpdate(true);
}

// Where a person would press to hit this element: its screen centre.
inline engine::Vec2 CentreOf(const engine::Component* c) {
    using namespace engine;
    const RectTransform* rt = c ? c->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!rt) return Vec2(0);
    const engine::Rect r = rt->screenRect();
    return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

} // namespace panelkit
