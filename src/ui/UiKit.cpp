/*
 * Creates the interface's objects in code and opens and closes them. Small builders (Rect, Fill,
 * Picture, FittedLabel) make one object each, and the buttons, bars, labels and windows are put
 * together from them. Pictures and labels ignore the pointer unless a builder turns that on for
 * the part meant to be pressed. Windows and screen scaffolds are built closed, and Fade is the
 * counterpart that changes their alpha, pointer handling and, if asked, their active state. The
 * functions keep no state of their own; callers hold the returned pointers.
 */
#include "ui/UiKit.h"

#include <algorithm>

#include "platform/app/App.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui/Widgets.h"

using namespace engine;

namespace ui {

// Adds no canvas group: a caller that needs to fade the canvas or gate its pointer adds one
// itself. The root has no parent and survives scene loads, so its owner must destroy it.
GameObject* MakeCanvas(const char* name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    GameObject::DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return root;
}

GameObject* Rect(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    // With both anchors on one point the rectangle doesn't stretch with its parent, and the size
    // delta is its whole size.
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

GameObject* Fill(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

Image* Picture(const char* name, Transform* parent, const char* sprite, Vec2 pos, Vec2 size, Color tint,
               Vec2 anchor) {
    Image* img = Rect(name, parent, anchor, pos, size)->AddComponent<Image>();
    if (sprite) {
        img->setSprite(SpriteLibrary::Get(sprite));
        // A sprite that could not be found takes the else branch as well, so the border test never
        // runs on null.
        if (img->sprite() && img->sprite()->HasBorder()) img->type = Image::Type::Sliced;
        else img->preserveAspect = true;
    }
    img->raycastTarget = false;
    img->setColor(tint);
    return img;
}

Text* FittedLabel(const char* name, Transform* parent, const std::string& text, int size, int minSize, Vec2 pos,
                  Vec2 box, Color color, Vec2 anchor) {
    Text* t = Rect(name, parent, anchor, pos, box)->AddComponent<Text>();
    t->setText(text);
    t->fontSize = size;
    t->resizeTextForBestFit = true;
    // The requested size is also the ceiling, so best fit can only shrink a text, never blow up a
    // short one to fill its box.
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = minSize;
    t->wrap = false;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->setColor(color);
    return t;
}

Text* WithShadow(Text* label, Color color, Vec2 offset) {
    label->shadow = true;
    label->shadowColor = color;
    label->shadowOffset = offset;
    return label;
}

Text* Label(const char* name, Transform* parent, const std::string& text, int size, Vec2 pos, Vec2 box, Color color,
            Vec2 anchor) {
    // The smallest size is half the requested one but not under 10: 60 may shrink to 30, while 16
    // stops at 10 instead of 8.
    Text* t = FittedLabel(name, parent, text, size, std::max(10, size / 2), pos, box, color, anchor);
    t->outline = true;
    t->outlineColor = kOutline;
    // The outline is 5% of the size, at least 2 units: size 60 gives 3, size 30 gives 2 rather
    // than 1.5. The shadow below follows the same pattern with 7% and at least 3.
    t->outlineWidth = std::max(2.0f, size * 0.05f);
    t->shadow = true;
    t->shadowColor = Color(0.05f, 0.06f, 0.18f, 0.4f);
    t->shadowOffset = Vec2(0, -std::max(3.0f, size * 0.07f));
    return t;
}

void SetPicture(Image* image, const std::string& sprite) {
    if (!App::Headless()) image->setSprite(SpriteLibrary::Get(sprite));
}

Image* PlainPicture(const char* name, Transform* parent, const std::string& sprite, Vec2 pos, Vec2 size, Fit fit,
                    Color tint) {
    Image* img = Rect(name, parent, Vec2(0.5f), pos, size)->AddComponent<Image>();
    if (!sprite.empty()) SetPicture(img, sprite);
    // Here the caller's fit decides between slicing and keeping the aspect; unlike in Picture, the
    // sprite's borders are not looked at.
    img->preserveAspect = fit == Fit::KeepAspect;
    if (fit == Fit::Sliced) img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    img->setColor(tint);
    return img;
}

Text* OutlinedLabel(const char* name, Transform* parent, const std::string& text, int size, Vec2 pos, Vec2 box,
                    float outlineWidth, Color outline, Color color) {
    Text* t = FittedLabel(name, parent, text, size, size / 2, pos, box, color);
    t->outline = true;
    t->outlineWidth = outlineWidth;
    t->outlineColor = outline;
    return t;
}

PillButton MakePillButton(const char* name, Transform* parent, const char* sprite, const std::string& text,
                          const char* icon, Vec2 pos, Vec2 size, Vec2 anchor) {
    PillButton b;
    Image* back = Picture(name, parent, sprite, pos, size, Colors::white, anchor);
    // Picture has switched this off, and the button needs its plate to catch the press. The icon
    // and label leave it off, so a press on them reaches the plate.
    back->raycastTarget = true;
    b.button = back->gameObject().AddComponent<Button>();
    b.button->targetGraphic = back;
    Transform* t = &back->transform();
    // The layout follows from the height. At 400 x 100 with an icon, the icon is 62 wide and
    // centred at x = -145; textLeft is 50, so the label is 400 - 50 - 50 = 300 wide and centred at
    // x = 25. Without an icon the label is 350 wide and centred at 0.
    const float iconSide = size.y * 0.62f;
    float textLeft = 0;
    if (icon) {
        b.icon = Picture("Icon", t, icon, Vec2(-size.x * 0.5f + size.y * 0.55f, size.y * 0.04f), Vec2(iconSide));
        textLeft = size.y * 0.5f;
    }
    b.label = Label("Label", t, text, int(size.y * 0.42f), Vec2(textLeft * 0.5f, size.y * 0.05f),
                    Vec2(size.x - textLeft - size.y * 0.5f, size.y * 0.7f));
    return b;
}

Button* MakeIconButton(const char* name, Transform* parent, const char* back, const char* icon, Vec2 pos, float side,
                       Vec2 anchor) {
    Image* img = Picture(name, parent, back, pos, Vec2(side), Colors::white, anchor);
    img->raycastTarget = true;
    Button* b = img->gameObject().AddComponent<Button>();
    b->targetGraphic = img;
    if (icon) Picture("Icon", &img->transform(), icon, Vec2(0, side * 0.02f), Vec2(side * 0.62f));
    return b;
}

Transform* MakeOverlayCanvas(const char* name, int sortingOrder, GameObject** rootOut) {
    GameObject* root = MakeCanvas(name, sortingOrder);
    // The alpha is left alone, so an overlay is not built hidden as windows and scaffolds are; a
    // caller that wants it hidden sets that itself.
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    group->setBlocksRaycasts(false);
    group->setInteractable(false);
    GameObject* safe = Fill("SafeArea", &root->transform());
    safe->AddComponent<SafeArea>();
    if (rootOut) *rootOut = root;
    return &safe->transform();
}

Text* OverlayLabel(const char* name, Transform* parent, const std::string& text, int size, Vec2 pos, Vec2 box,
                   Color outline) {
    // The shadow's drop is a fixed 8 units, whatever the text size, where Label scales its own.
    return WithShadow(OutlinedLabel(name, parent, text, size, pos, box, 6, outline), Color(0.05f, 0.04f, 0.12f, 0.45f),
                      Vec2(0, -8));
}

Window MakeWindow(const char* name, int sortingOrder, float dim) {
    // The dim value is the backdrop's opacity: 0.78 leaves 22% of the view behind showing through.
    return MakeWindow(name, sortingOrder, Color(0.05f, 0.06f, 0.16f, dim));
}

Window MakeWindow(const char* name, int sortingOrder, Color dimColor) {
    Window w;
    w.root = MakeCanvas(name, sortingOrder);
    w.group = w.root->AddComponent<CanvasGroup>();
    w.group->setAlpha(0);
    w.group->setBlocksRaycasts(false);
    w.group->setInteractable(false);
    // The backdrop hangs on the root and not on the safe area, so it also covers the margins
    // outside it.
    w.backdrop = Fill("Dim", &w.root->transform())->AddComponent<Image>();
    w.backdrop->setColor(dimColor);
    w.backdrop->raycastTarget = true;
    GameObject* safe = Fill("SafeArea", &w.root->transform());
    safe->AddComponent<SafeArea>();
    w.safe = &safe->transform();
    // Put to sleep only after everything is built. Fade wakes it only when called with sleep set;
    // without that the window would stay inactive whatever its alpha.
    w.root->SetActive(false);
    return w;
}

// Unlike MakeWindow, this leaves the root active, so a scaffold can be opened by Fade without
// sleep.
ScreenScaffold MakeScreenScaffold(const char* name, int sortingOrder, Color dimColor, bool dimCatches) {
    ScreenScaffold sc;
    sc.root = MakeCanvas(name, sortingOrder);
    sc.group = sc.root->AddComponent<CanvasGroup>();
    sc.group->setAlpha(0);
    sc.group->setBlocksRaycasts(false);
    sc.group->setInteractable(false);
    sc.dim = Fill("Dim", &sc.root->transform())->AddComponent<Image>();
    sc.dim->setColor(dimColor);
    sc.dim->raycastTarget = dimCatches;
    sc.safe = Fill("SafeArea", &sc.root->transform());
    sc.safe->AddComponent<CanvasSafeArea>();
    return sc;
}

Button* MakeTapArea(const char* name, Transform* parent) {
    GameObject* go = Fill(name, parent);
    Image* img = go->AddComponent<Image>();
    img->setColor(Color(1, 1, 1, 0));  // invisible, but catches the pointer
    img->raycastTarget = true;
    Button* b = go->AddComponent<Button>();
    // No tint and no shrinking on press, so the area gives no visible sign of being a button.
    b->transition = Selectable::Transition::None;
    b->pressedScale = 1.0f;
    b->targetGraphic = img;
    return b;
}

Bar MakeBar(const char* name, Transform* parent, const char* fillSprite, Vec2 pos, Vec2 size, Vec2 anchor) {
    Bar bar;
    bar.frame = Picture(name, parent, "ProgressBarFrame", pos, size, Colors::white, anchor);
    // The trough's rim is taken as 14% of the height on every side: a 400 x 50 bar has an inset of
    // 7 and a fill area of 386 x 36.
    const float inset = size.y * 0.14f;
    GameObject* fillGo = Fill("Fill", &bar.frame->transform());
    RectTransform* rt = fillGo->GetComponent<RectTransform>();
    rt->setOffsetMin(Vec2(inset));
    rt->setOffsetMax(Vec2(-inset));
    bar.fill = fillGo->AddComponent<Image>();
    bar.fill->setSprite(SpriteLibrary::Get(fillSprite));
    bar.fill->type = Image::Type::Filled;
    bar.fill->fillMethod = Image::FillMethod::Horizontal;
    bar.fill->fillOrigin = Image::OriginLeft;
    bar.fill->raycastTarget = false;
    return bar;
}

Vec2 ScreenCentre(Component* widget) {
    if (!widget) return Vec2(0);
    RectTransform* rt = widget->GetComponent<RectTransform>();
    // Without a rectangle the transform's position is returned as it stands, with no conversion to
    // pixels.
    if (!rt) return Vec2(widget->transform().position());
    rt->SyncChain();
    return rt->screenRect().center();
}

// Null counts as not tappable, so callers need not check first.
bool Tappable(Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    return CanvasGroup::Effective(button->gameObject()).blocksRaycasts;
}

void Fade(CanvasGroup* group, float alpha, float seconds, bool blocks, bool unscaled, bool sleep) {
    if (!group) return;
    // This also drops the sleep callback of a fade-out still running; otherwise a window reopened
    // midway would be switched off by it.
    Tween::Kill(group);
    group->setBlocksRaycasts(blocks);
    group->setInteractable(blocks);
    // Has to happen before the fade-in, as an inactive object would not show it.
    if (sleep && alpha > 0) group->gameObject().SetActive(true);
    auto fade =
        Tween::To(group, [group] { return group->alpha(); }, [group](float a) { group->setAlpha(a); }, alpha, seconds)
            .SetUpdate(unscaled);
    if (sleep && alpha <= 0) {
        // The group may be destroyed before the fade ends, so the callback goes through a Ref and
        // checks it instead of keeping the raw pointer.
        Ref<CanvasGroup> ref(group);
        fade.OnComplete([ref] {
            if (CanvasGroup* g = ref.Get()) g->gameObject().SetActive(false);
        });
    }
}

} // namespace ui
