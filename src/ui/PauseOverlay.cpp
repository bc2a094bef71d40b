/*
 * Builds the pause screen once, hidden, and then runs it from a single open flag that Escape, the
 * buttons and the window's background event change. Opening notes whether the game was still
 * running, and resuming releases PauseManager only in that case. Awake has to build the widgets
 * before Start can attach their click handlers. Those handlers and the settings callback hold a
 * Ref to the overlay and look it up when they run, so one that fires after the overlay is
 * destroyed does nothing.
 */
#include "ui/PauseOverlay.h"

#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

Button* MenuButton(const char* name, Transform* parent, float y, const char* sprite, const char* icon,
                   const char* text) {
    return ui::MakePillButton(name, parent, sprite, text, icon, Vec2(0, y), Vec2(640, 150)).button;
}

} // namespace

PauseOverlay* PauseOverlay::Instance() {
    if (!instance) instance = FindObjectOfType<PauseOverlay>();
    return instance.Get();
}

void PauseOverlay::Awake() {
    instance = this;
    Build();
}

void PauseOverlay::Build() {
    GameObject* r = ui::MakeCanvas("PauseOverlay", sortingOrder);
    CanvasGroup* g = r->AddComponent<CanvasGroup>();
    root = r;
    group = g;
    Image* dim = ui::Fill("Dim", &r->transform())->AddComponent<Image>();
    dim->setColor(Color(0.04f, 0.05f, 0.14f, 0.8f));
    dim->raycastTarget = true;  // nothing behind the overlay takes a press
    GameObject* safe = ui::Fill("SafeArea", &r->transform());
    safe->AddComponent<SafeArea>();
    Transform* s = &safe->transform();
    ui::Label("Title", s, "PAUSED", 150, Vec2(0, 520), Vec2(900, 200), Color(1.0f, 0.85f, 0.25f, 1));
    // The four rows step down by 180 (230, 50, -130, -310) with buttons 150 high, which leaves a
    // gap of 30.
    resume = MenuButton("Resume", s, 230, "ButtonGreen", "IconPlay", "RESUME");
    settings = MenuButton("Settings", s, 50, "ButtonBlue", "IconSettings", "SETTINGS");
    restart = MenuButton("Restart", s, -130, "ButtonYellow", "IconRestart", "RESTART");
    quit = MenuButton("Quit", s, -310, "ButtonRed", "IconClose", "QUIT");
    // The canvas is a separate object, so hiding it leaves this component's Update running to hear
    // Escape.
    r->SetActive(false);
}

void PauseOverlay::Start() {
    Ref<PauseOverlay> self(this);
    auto on = [this, self](Ref<Button>& b, void (PauseOverlay::*fn)()) {
        if (Button* btn = b.Get())
            btn->onClick.Add(this, [self, fn] {
                if (PauseOverlay* p = self.Get()) (p->*fn)();
            });
    };
    on(resume, &PauseOverlay::Resume);
    on(restart, &PauseOverlay::RestartLevel);
    on(quit, &PauseOverlay::Quit);
    if (Button* b = settings.Get())
        b->onClick.Add(this, [self] {
            PauseOverlay* p = self.Get();
            if (!p || !OpenSettings) return;
            // Only the canvas is hidden here: open stays true and the pause holds while the
            // settings are up.
            if (GameObject* r = p->root.Get()) r->SetActive(false);
            OpenSettings([self] {
                // Escape can resume the game while the settings cover the overlay; the check on
                // open keeps a closed overlay from coming back when they close.
                if (PauseOverlay* o = self.Get(); o && o->open)
                    if (GameObject* r = o->root.Get()) r->SetActive(true);
            });
        });
    // The window going to the background (minimised, focus lost) pauses the game.
    App::OnApplicationPause.AddUnique(this, [self](bool paused) {
        // Only the change to paused acts, so when the window returns the overlay stays up until
        // the player leaves it.
        if (PauseOverlay* p = self.Get(); p && paused && openOnFocusLoss && !App::QuitRequested()) p->Open();
    });
}

void PauseOverlay::OnDestroy() {
    App::OnApplicationPause.RemoveAll(this);
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    // Another overlay may have taken the slot in its own Awake; only the current holder clears it.
    if (instance.Get() == this) instance.Reset();
}

void PauseOverlay::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (open) Resume();
    else Open();
}

void PauseOverlay::Open() {
    if (open) return;
    open = true;
    // Read before Pause is called, since afterwards the answer no longer tells who stopped the
    // game.
    pausedByUs = !PauseManager::isPause();
    if (pausedByUs) PauseManager::Pause();
    // Decided at each opening, because the hook can be set or cleared between two of them.
    if (Button* b = settings.Get()) b->gameObject().SetActive(static_cast<bool>(OpenSettings));
    if (GameObject* r = root.Get()) r->SetActive(true);
    if (CanvasGroup* g = group.Get()) {
        // Drops a fade left from a quick earlier opening, so two tweens don't write the same
        // alpha.
        Tween::Kill(g);
        g->setAlpha(0);
        Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 1.0f, 0.2f).SetUpdate(true);
    }
    ApplicationLoader::CallSaveEvent();
}

void PauseOverlay::Resume() {
    if (!open) return;
    open = false;
    if (pausedByUs) PauseManager::Unpause();
    pausedByUs = false;
    if (GameObject* r = root.Get()) r->SetActive(false);
}

void PauseOverlay::RestartLevel() {
    // Closes the overlay and gives back its own pause before the level is prepared; when the
    // overlay isn't open this does nothing.
    Resume();
    // The level being played starts over from its start screen; nothing is lost or counted.
    GameManager::PrepareLevel();
}

void PauseOverlay::Quit() {
    // PauseManager is not released here, so the game doesn't run on while the app shuts down.
    open = false;
    App::Quit();
}
