#include "audio/SettingsPanel.h"

#include <utility>

#include "audio/SoundManager.h"
#include "diag/FPSDisplay.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/time/Time.h"
#include "ui/PauseOverlay.h"
#include "ui/ScreenSeams.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// The shade over the start screen while the panel is open, and the deeper
// one over the paused game, as the pause overlay's.
constexpr Color kBlockColor(0, 0, 0, 0.35f);
constexpr Color kBlockOverPauseColor(0.04f, 0.05f, 0.14f, 0.8f);

// One toggle: a round button with the setting's icon and the "off" mark over it.
Button* ToggleButton(const char* name, Transform* parent, Vec2 pos, const char* icon, const char* offIcon,
                     Ref<Image>& offMark) {
    constexpr float side = 150;
    Button* b = ui::MakeIconButton(name, parent, "ButtonRoundBlue", icon, pos, side);
    offMark = ui::Picture("Off", &b->transform(), offIcon, Vec2(0, side * 0.02f), Vec2(side * 0.62f));
    return b;
}

} // namespace

SettingsPanel* SettingsPanel::Instance() {
    if (!instance) instance = FindObjectOfType<SettingsPanel>();
    return instance.Get();
}

void SettingsPanel::Awake() {
    instance = this;
    Build();
}

void SettingsPanel::Build() {
    GameObject* r = ui::MakeCanvas("SettingsPanel", sortingOrder);
    root = r;
    canvas = r->GetComponent<Canvas>();
    // Catches presses outside the panel while it is open (they close it).
    Image* block = ui::Fill("BlockClick", &r->transform())->AddComponent<Image>();
    block->setColor(kBlockColor);
    block->raycastTarget = true;
    block->gameObject().AddComponent<Button>()->targetGraphic = block;
    block->gameObject().SetActive(false);
    blockClickImage = block;
    GameObject* safe = ui::Fill("SafeArea", &r->transform());
    safe->AddComponent<SafeArea>();
    Transform* s = &safe->transform();

    // The drop-down under the gear: a tall pill with the three toggles.
    GameObject* panel = ui::Rect("Buttons", s, Vec2(0, 1), Vec2(110, -560), Vec2(190, 600));
    buttonsPanel = panel;
    Transform* p = &panel->transform();
    Image* back = ui::Picture("Back", p, "PanelDark", Vec2(0, 0), Vec2(190, 600), Color(1, 1, 1, 0.95f));
    back->raycastTarget = true;
    musicButton = ToggleButton("Music", p, Vec2(0, 180), "IconMusicOn", "IconMusicOff", musicActivityImage);
    soundButton = ToggleButton("Sound", p, Vec2(0, 0), "IconSoundOn", "IconSoundOff", soundActivityImage);
    vibrationButton =
        ToggleButton("Vibration", p, Vec2(0, -180), "IconVibrationOn", "IconVibrationOff", vibrationActivityImage);
    panel->transform().setLocalScale(Vec3(1, 0, 1));
    panel->SetActive(false);

    mainButton = ui::MakeIconButton("Settings", s, "ButtonRoundBlue", "IconSettings", Vec2(110, -170), 150, Vec2(0, 1));

    // The frame-rate readout, at the screen's top left.
    GameObject* fps = ui::MakeCanvas("FpsReadout", 90);
    Text* t = ui::Label("Fps", &fps->transform(), "", 30, Vec2(10 + 100, -(200 + 25)), Vec2(200, 50), Colors::white,
                        Vec2(0, 1));
    t->resizeTextForBestFit = false;
    t->alignment = TextAnchor::MiddleLeft;
    fpsText = t;
    fpsRoot = fps;
    fps->SetActive(false);
    r->SetActive(false);
}

void SettingsPanel::Start() {
    Ref<SettingsPanel> self(this);
    auto hook = [this, self](Button* b, void (SettingsPanel::*fn)()) {
        if (b)
            b->onClick.Add(this, [self, fn] {
                if (SettingsPanel* p = self.Get()) (p->*fn)();
            });
    };
    hook(mainButton.Get(), &SettingsPanel::OnMainButton);
    hook(musicButton.Get(), &SettingsPanel::OnMusicButton);
    hook(soundButton.Get(), &SettingsPanel::OnSoundButton);
    hook(vibrationButton.Get(), &SettingsPanel::OnVibrationButton);
    if (Image* b = blockClickImage.Get()) hook(b->gameObject().GetComponent<Button>(), &SettingsPanel::ClosePanel);
    RefreshImages();
    // The start screen asks whether the panel is open and closes it when play begins.
    ScreenSeams::SettingsPanelOpen = [self] {
        SettingsPanel* p = self.Get();
        return p && p->panelOpen;
    };
    ScreenSeams::CloseSettings = [self] {
        if (SettingsPanel* p = self.Get()) p->ClosePanel();
    };
    // The pause overlay's Settings button opens the panel over it.
    PauseOverlay::OpenSettings = [self](std::function<void()> onClosed) {
        if (SettingsPanel* p = self.Get()) p->OpenFromPause(std::move(onClosed));
        else if (onClosed) onClosed();
    };
    GameManager::OnPrepareLevel.AddUnique(this, [self](int) {
        if (SettingsPanel* p = self.Get()) p->SetVisible(true);
    });
    // Play begins: the panel closes and the gear goes with the start screen.
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (SettingsPanel* p = self.Get()) {
            p->ClosePanel();
            p->SetVisible(false);
        }
    });
}

void SettingsPanel::OnDestroy() {
    ScreenSeams::SettingsPanelOpen = nullptr;
    ScreenSeams::CloseSettings = nullptr;
    PauseOverlay::OpenSettings = nullptr;
    GameManager::OnPrepareLevel.RemoveAll(this);
    GameManager::OnStartLevel.RemoveAll(this);
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (GameObject* f = fpsRoot.Get()) GameObject::Destroy(f);
    if (instance.Get() == this) instance.Reset();
}

void SettingsPanel::Update() {
    // Opened over the pause overlay, which has gone (Esc resumed the game): the panel goes with it.
    if (overPause && !(PauseOverlay::Instance() && PauseOverlay::Instance()->IsOpen())) ClosePanel();
    // The rapid-tap counter drains by one a second, on real time (the start screen may be paused).
    if (currentClicksTime > 0) currentClicksTime = std::max(0.0f, currentClicksTime - Time::unscaledDeltaTime());
    if (needShowFPS)
        if (Text* t = fpsText.Get()) t->setText("FPS " + std::to_string(FPSDisplay::LastFPS()));
}

void SettingsPanel::SetVisible(bool on) {
    if (GameObject* r = root.Get()) r->SetActive(on);
}

bool SettingsPanel::Visible() const {
    const GameObject* r = root.Get();
    return r && r->activeSelf();
}

void SettingsPanel::OnMainButton() {
    currentClicksTime += 1;
    if (currentClicksTime > fpsTapThreshold) EnableDisableShowFPS();
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
    if (panelOpen) ClosePanel();
    else SetPanelOpen(true);
}

void SettingsPanel::SetPanelOpen(bool open) {
    panelOpen = open;
    PlayAnimation(open ? "SettingsOpenButtonPanel" : "SettingsOpenButtonPanelBack");
    if (Image* b = blockClickImage.Get()) b->gameObject().SetActive(open);
}

void SettingsPanel::ClosePanel() {
    if (!panelOpen) return;
    SetPanelOpen(false);
    if (!overPause) return;
    // Back to the pause overlay, as the panel was before it opened there.
    overPause = false;
    if (Canvas* c = canvas.Get()) c->sortingOrder = sortingOrder;
    if (Image* b = blockClickImage.Get()) b->setColor(kBlockColor);
    SetVisible(visibleBeforePause);
    if (auto back = std::exchange(onPauseClosed, nullptr)) back();
}

void SettingsPanel::OpenFromPause(std::function<void()> onClosed) {
    if (overPause) return;
    visibleBeforePause = Visible();
    overPause = true;
    onPauseClosed = std::move(onClosed);
    // Over the overlay's canvas, which stays under it.
    if (Canvas* c = canvas.Get()) c->sortingOrder = PauseOverlay::sortingOrder + 1;
    if (Image* b = blockClickImage.Get()) b->setColor(kBlockOverPauseColor);
    SetVisible(true);
    if (!panelOpen) SetPanelOpen(true);
}

void SettingsPanel::PlayAnimation(const std::string& state) {
    lastAnimation = state;
    GameObject* p = buttonsPanel.Get();
    if (!p) return;
    Transform* t = &p->transform();
    Tween::Kill(t);
    const bool open = state == "SettingsOpenButtonPanel";
    if (open) p->SetActive(true);
    Ref<GameObject> rp(p);
    // The drop-down unrolls from the gear and rolls back up into it.
    Tween::Scale(t, Vec3(1, open ? 1.0f : 0.0f, 1), open ? 0.25f : 0.18f)
        .SetEase(open ? Ease::OutBack : Ease::InCubic)
        .SetUpdate(true)
        .OnComplete([rp, open] {
            if (GameObject* o = rp.Get(); o && !open) o->SetActive(false);
        });
}

void SettingsPanel::EnableDisableShowFPS() {
    currentClicksTime = 0;
    needShowFPS = !needShowFPS;
    if (GameObject* f = fpsRoot.Get()) f->SetActive(needShowFPS);
}

void SettingsPanel::RefreshImages() {
    if (Image* i = musicActivityImage.Get()) i->gameObject().SetActive(!SoundManager::MusicEnabled());
    if (Image* i = soundActivityImage.Get()) i->gameObject().SetActive(!SoundManager::SoundEnabled());
    if (Image* i = vibrationActivityImage.Get()) i->gameObject().SetActive(!SoundManager::VibrationEnabled());
}

void SettingsPanel::OnMusicButton() {
    SoundManager::SetMusicEnabled(!SoundManager::MusicEnabled());
    RefreshImages();
}

void SettingsPanel::OnSoundButton() {
    SoundManager::SetSoundEnabled(!SoundManager::SoundEnabled());
    RefreshImages();
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
}

void SettingsPanel::OnVibrationButton() {
    SoundManager::SetVibrationEnabled(!SoundManager::VibrationEnabled());
    RefreshImages();
}
