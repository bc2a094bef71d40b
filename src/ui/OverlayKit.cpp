/*
 * Creates the canvas, rectangles, labels and images that overlays are assembled from. MakeLabel
 * and MakeImage both go through MakeRect, so position and size mean the same for each, while
 * MakeCanvas supplies the safe-area parent to build under.
 */
#include "ui/OverlayKit.h"

#include "platform/app/App.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

using namespace engine;

namespace overlay {

Transform* MakeCanvas(const std::string& name, int sortingOrder, GameObject** rootOut) {
    GameObject* root = GameObject::Create(name);
    // The canvas outlives level loads, so a caller that wants to remove it needs the root from
    // rootOut.
    GameObject::DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    group->setBlocksRaycasts(false);
    group->setInteractable(false);
    GameObject* safe = GameObject::Create("SafeArea", &root->transform());
    safe->AddComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();
    if (rootOut) *rootOut = root;
    return &safe->transform();
}

GameObject* MakeRect(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    // Both anchors are the same point, so the size stays fixed and does not follow the parent.
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

Text* MakeLabel(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 box, int size, Color outline) {
    Text* t = MakeRect(name, parent, anchor, pos, box)->AddComponent<Text>();
    t->fontSize = size;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    // Long text shrinks to fit the box, but not below half the size: a label of 90 stops at 45.
    // Wrapping is off, so it stays on one line.
    t->resizeTextMinSize = size / 2;
    t->wrap = false;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->outline = true;
    t->outlineColor = outline;
    t->outlineWidth = 6;
    t->shadow = true;
    t->shadowColor = Color(0.05f, 0.04f, 0.12f, 0.45f);
    t->shadowOffset = Vec2(0, -8);
    return t;
}

Image* MakeImage(const std::string& name, Transform* parent, const std::string& sprite, Vec2 pos, Vec2 size,
                 Color color) {
    Image* img = MakeRect(name, parent, Vec2(0.5f), pos, size)->AddComponent<Image>();
    // The image exists in headless runs too, so callers can position and recolour it without a
    // special case.
    if (!App::Headless()) img->setSprite(SpriteLibrary::Get(sprite));
    img->preserveAspect = true;
    img->raycastTarget = false;
    img->setColor(color);
    return img;
}

} // namespace overlay
