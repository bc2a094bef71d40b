#include "ui/StartLevelPanel.h"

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
#include "ui/MainCanvas.h"

using namespace engine;

namespace {

constexpr Color kOutline = Color(0.12f, 0.14f, 0.3f, 0.9f);

GameObject* UiRect(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 box, int size) {
    Text* t = UiRect(name, parent, anchor, pos, box)->AddComponent<Text>();
    t->fontSize = size;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = size / 2;
    t->wrap = false;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->outline = true;
    t->outlineColor = kOutline;
    t->shadow = true;
    t->shadowColor = Color(0.05f, 0.06f, 0.18f, 0.35f);
    return t;
}

Image* Picture(const char* name, Transform* parent, const char* sprite, Vec2 pos, Vec2 size, Color c = Colors::white) {
    Image* img = UiRect(name, parent, Vec2(0.5f), pos, size)->AddComponent<Image>();
    img->setSprite(SpriteLibrary::Get(sprite));
    img->preserveAspect = true;
    img->raycastTarget = false;
    img->setColor(c);
    return img;
}

} // namespace

StartLevelPanel* StartLevelPanel::Instance() {
    if (!instance) instance = FindObjectOfType<StartLevelPanel>();
    return instance.Get();
}

void StartLevelPanel::Awake() { instance = this; }

void StartLevelPanel::OnDestroy() {
    tapHolders.clear();
    heldUntilFrame = 0;
    if (GameObject* root = prompt.root.Get()) GameObject::Destroy(root);
}

std::string StartLevelPanel::LevelTitle() {
    if (GameManager::BonusLevelType != BonusLevelType::None) return "Bonus Level";
    return "Level " + std::to_string(LevelsManager::CurrentLevel() + 1);
}

void StartLevelPanel::ShowPanel(std::function<void()> onClose) {
    StartLevelPanel* p = Instance();
    if (!p) {
        if (onClose) onClose();
        return;
    }
    p->pending = std::move(onClose);
    p->shownFrame = Time::frameCount();
    p->ShowPrompt();
}

void StartLevelPanel::Update() {
    // A release on a later frame than the showing, so the tap that closed the
    // previous screen cannot also start this level.
    if (!pending || Time::frameCount() <= shownFrame) return;
    if (!Input::GetMouseButtonUp(0) || TapHeld()) return;
    auto onClose = std::move(pending);
    pending = nullptr;
    HidePrompt();
    onClose();
}

void StartLevelPanel::HoldTap(const void* owner, bool hold) {
    if (hold) {
        tapHolders.insert(owner);
    } else if (tapHolders.erase(owner) > 0) {
        heldUntilFrame = Time::frameCount() + 1;
    }
}

bool StartLevelPanel::TapHeld() { return !tapHolders.empty() || Time::frameCount() <= heldUntilFrame; }

bool StartLevelPanel::PromptVisible() const {
    GameObject* root = prompt.root.Get();
    return root && root->activeInHierarchy();
}

void StartLevelPanel::BuildPrompt() {
    prompt = Prompt{};
    GameObject* root = GameObject::Create("StartLevelScreen");
    GameObject::DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    root->AddComponent<MainCanvas>();
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    group->setAlpha(0);
    group->setBlocksRaycasts(false);  // the tap is read from the pointer itself
    group->setInteractable(false);
    prompt.root = root;
    prompt.group = group;

    GameObject* safe = GameObject::Create("SafeArea", &root->transform());
    safe->AddComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();
    Transform* s = &safe->transform();

    Text* level = Label("LevelText", s, Vec2(0.5f, 1), Vec2(0, -330), Vec2(960, 170), 130);
    level->outlineWidth = 6;
    level->shadowOffset = Vec2(0, -9);
    prompt.level = level;

    Text* tap = Label("TapToPlay", s, Vec2(0.5f, 0), Vec2(0, 470), Vec2(900, 110), 78);
    tap->setText("TAP TO PLAY");
    tap->outlineWidth = 5;
    tap->shadowOffset = Vec2(0, -6);
    prompt.tap = tap;

    // A hand tapping under the words, with a ring spreading from the tap.
    // Pictures are only decoded where there is a window to show them.
    if (!App::Headless()) {
        GameObject* pointer = UiRect("TapHint", s, Vec2(0.5f, 0), Vec2(0, 300), Vec2(200, 200));
        prompt.pointer = pointer;
        Transform* pt = &pointer->transform();
        Image* ring = Picture("Ring", pt, "SkillBar", Vec2(5, 25), Vec2(120), Color(1, 1, 1, 0.9f));
        Image* hand = Picture("Hand", pt, "DefaultHand", Vec2(30, -40), Vec2(170), Colors::white);
        hand->transform().setLocalEulerAngles(Vec3(0, 0, 18));
        // Press (down and a little smaller), release, rest; the ring grows and fades with each press.
        auto press = Tween::NewSequence();
        press.Append(Tween::LocalMoveY(&hand->transform(), -60, 0.22f).SetEase(Ease::InQuad))
            .Join(Tween::Scale(&hand->transform(), 0.9f, 0.22f))
            .Append(Tween::LocalMoveY(&hand->transform(), -40, 0.3f).SetEase(Ease::OutQuad))
            .Join(Tween::Scale(&hand->transform(), 1.0f, 0.3f))
            .AppendInterval(0.4f);
        press.SetLoops(-1).SetUpdate(true);
        Transform* rt = &ring->transform();
        auto ripple = Tween::NewSequence();
        ripple.AppendInterval(0.2f)
            .Append(Tween::Scale(rt, 1.6f, 0.6f).SetFrom(Vec3(0.3f)).SetEase(Ease::OutQuad))
            .Join(Tween::To(ring, [ring] { return ring->alpha(); }, [ring](float a) { ring->setAlpha(a); }, 0.0f, 0.6f)
                      .SetFrom(0.9f))
            .AppendInterval(0.12f);
        ripple.SetLoops(-1).SetUpdate(true);
    }
    root->SetActive(false);
}

void StartLevelPanel::ShowPrompt() {
    if (!prompt.root) BuildPrompt();
    GameObject* root = prompt.root.Get();
    CanvasGroup* group = prompt.group.Get();
    if (!root || !group) return;
    if (Text* level = prompt.level.Get()) {
        level->setText(LevelTitle());
        Tween::Kill(&level->transform());
        level->transform().setLocalScale(Vec3(0.8f));
        Tween::Scale(&level->transform(), 1.0f, 0.45f).SetEase(Ease::OutBack);
    }
    if (Text* tap = prompt.tap.Get()) {
        Tween::Kill(&tap->transform());
        tap->transform().setLocalScale(Vec3(1));
        Tween::Scale(&tap->transform(), 1.08f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine).SetUpdate(true);
    }
    root->SetActive(true);
    // From wherever a fade-out left it, over the screen's show time.
    Tween::Kill(group);
    Tween::To(group, [group] { return group->alpha(); }, [group](float a) { group->setAlpha(a); }, 1.0f, showSeconds);
}

void StartLevelPanel::HidePrompt() {
    CanvasGroup* group = prompt.group.Get();
    if (!group) return;
    if (Text* tap = prompt.tap.Get()) {
        // The words answer the tap.
        Tween::Kill(&tap->transform());
        tap->transform().setLocalScale(Vec3(1));
        Tween::PunchScale(&tap->transform(), Vec3(0.18f), hideSeconds, 6, 0.5f);
    }
    Tween::Kill(group);
    Ref<GameObject> root = prompt.root;
    Tween::To(group, [group] { return group->alpha(); }, [group](float a) { group->setAlpha(a); }, 0.0f, hideSeconds)
        .OnComplete([root] {
            if (GameObject* r = root.Get()) r->SetActive(false);
        });
}
