/*
 * Drives the level end screen and the revive offer that can come before it. ShowPanel leads
 * through Open to CompleteLevel or FailedLevel, while ShowRevivePanel starts a countdown that ends
 * in Revive or ThanksButton. The action to run on leaving waits in onClose until CloseWith runs
 * it, so Hide alone only takes the screen away and does not move the game on. The flags reviveOpen
 * and isRestart decide what late callbacks and the next Open do. Tweens run with SetUpdate(true),
 * and OnDestroy kills the countdown and the bar count because their callbacks reach back into the
 * panel.
 */
#include "ui/GameOverPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ApplovinManager.h"
#include "ads/FirebaseAnalytics.h"
#include "audio/SoundManager.h"
#include "combat/ComboManager.h"
#include "combat/EnemyHealth.h"
#include "diag/PlayStats.h"
#include "economy/StockManager.h"
#include "enemies/Transformation.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "shop/SpriteManager.h"
#include "ui/ScreenSeams.h"
#include "ui/UiKit.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {

// Where the score blocks and the triple offer sit, depending on what shows.
constexpr Vec3 kScoreWithBarAndCombo(0, -95, 0);
// CompleteLevel picks among these by whether the reward-skin bar and the combo bonus show.
constexpr Vec3 kScoreWithBar(0, -145, 0);
constexpr Vec3 kScoreWithCombo(0, 0, 0);
constexpr Vec3 kScoreAlone(0, -90, 0);
constexpr Vec3 kX3Ordinary(0, -387, 0);
constexpr Vec3 kX3Bonus(0, -335, 0);

// A null object is skipped, so a missing widget only loses its shake.
void ShakeIn(GameObject* go, float delay) {
    if (!go) return;
    Tween::ShakeScale(&go->transform(), 0.4f, Vec3(0.2f), 10, 0, true).SetDelay(delay).SetUpdate(true);
}

} // namespace

// Looks the panel up again whenever the stored reference is empty, so it can be asked for before
// Awake has run; the result may still be null.
GameOverPanel* GameOverPanel::Instance() {
    if (!instance) instance = FindObjectOfType<GameOverPanel>();
    return instance.Get();
}

void GameOverPanel::Awake() {
    instance = this;
    humanIcon = SpriteManager::GetSprite("IconHuman");
    chickenIcon = SpriteManager::GetSprite("IconChicken");
    sheepIcon = SpriteManager::GetSprite("IconSheep");
    stickmanIcon = SpriteManager::GetSprite("IconStickman");
    Build();
}

void GameOverPanel::Start() {
    Hide();
    StartUpdate();
    if (Button* b = button.Get()) b->onClick.AddUnique(this, [this] { OnButtonClick(); });
    if (Button* b = thanksButton.Get()) b->onClick.AddUnique(this, [this] { ThanksButton(); });
    if (Button* b = restartButton.Get()) b->onClick.AddUnique(this, [this] { RestartButton(); });
    if (Button* b = continueButton.Get()) b->onClick.AddUnique(this, [this] { ContinueButton(); });
    if (Button* b = x3Button.Get()) b->onClick.AddUnique(this, [this] { Onx3ButtonClick(); });
    GameManager::OnStartLevel.AddUnique(this, [this](int) {
        // Runs at each level start and relies on AddUnique keeping one handler per owner: a second
        // one would count each death twice.
        EnemyHealth::OnSomeDeath.AddUnique(this, [this] { ++someDeathCount; });
        // Drops a restart request that no Open call has spent; left set, it would swallow the end
        // screen of the level now starting.
        isRestart = false;
    });
}

// The events are static and outlive the panel, and their handlers hold a raw this, so they must be
// removed here. The instance is cleared only if it still points at this panel, so that a newer one
// keeps its place.
void GameOverPanel::OnDestroy() {
    GameManager::OnStartLevel.Remove(this);
    EnemyHealth::OnSomeDeath.Remove(this);
    reviveCountdown.Kill();
    barRoutine.Kill();
    if (instance.Get() == this) instance.Reset();
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
}

void GameOverPanel::Update() {
    // Key I (finish the level) is read by the debug controls, on key-down only.
    if (Text* t = reviveSecondsText.Get(); t && reviveOpen)
        t->setText(std::to_string(int(std::ceil(ReviveFill() * reviveSeconds - 1e-4f))));
}

GameObject* GameOverPanel::X3Holder() const {
    Button* b = x3Button.Get();
    Transform* p = b ? b->transform().parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

// Climbs two levels, from the fill image to its frame to the whole bar, and gives null if a step
// is missing. Changing the nesting of these widgets breaks it.
GameObject* GameOverPanel::ReviveBar() const {
    Image* fill = reviveBarImage.Get();
    Transform* frame = fill ? fill->transform().parent() : nullptr;
    Transform* bar = frame ? frame->parent() : nullptr;
    return bar ? &bar->gameObject() : nullptr;
}

// The fill image is itself the countdown's state: the tween writes it, and the seconds text is
// worked out from it.
float GameOverPanel::ReviveFill() const {
    const Image* img = reviveBarImage.Get();
    return img ? img->fillAmount() : 0.0f;
}

bool GameOverPanel::IsOpen() const { return open; }

// ---- showing and hiding ---------------------------------------------------------

void GameOverPanel::Show() {
    // Set at once, before the fade has finished, so IsOpen does not wait for the animation.
    open = true;
    ui::Fade(canvasGroup.Get(), 1.0f, showSeconds, true, true, true);
}

void GameOverPanel::Hide() {
    open = false;
    // Clears the kill count for the next level, so CompleteLevel has to read it before the panel
    // hides.
    someDeathCount = 0;
    ui::Fade(canvasGroup.Get(), 0.0f, hideSeconds, false, true, true);
    if (ButtonShow* b = restartButtonShow.Get(); b && b->gameObject().activeSelf()) b->Hide();
    if (ButtonShow* b = continueButtonShow.Get(); b && b->gameObject().activeSelf()) b->Hide();
}

// Tells an ordinary level from a bonus one. It does not gate the panel: CompleteLevel uses it to
// choose the layout and title.
bool GameOverPanel::CanShowPanel() { return GameManager::BonusLevelType == BonusLevelType::None; }

void GameOverPanel::ShowPanel(std::function<void()> onClose, const LevelResult& result) {
    GameOverPanel* p = Instance();
    if (!p) {
        if (onClose) onClose();
        return;
    }
    p->Open(std::move(onClose), result);
}

void GameOverPanel::Open(std::function<void()> close, const LevelResult& result) {
    // The player already chose to restart, so the flag is spent and the close action runs without
    // a screen, a money credit or a sound.
    if (isRestart) {
        isRestart = false;
        if (close) close();
        return;
    }
    // Replaces the action that ShowRevivePanel left here, so an offer cut short does not finish
    // the level a second time.
    onClose = std::move(close);
    receiveDollars = result.ReceiveDollars;
    if (reviveOpen) {
        // The level was ended while the offer was up (a debug control): the
        // offer goes, its countdown with it.
        reviveCountdown.Kill();
        buttonDelayShow->Hide();
        continueButtonShow->Hide();
    }
    // Cleared before the screen shows, so Update stops writing seconds and a late ThanksButton
    // call returns at once.
    reviveOpen = false;
    Show();
    if (result.IsComplete) CompleteLevel(result.Level);
    else FailedLevel();
}

// Kills the running tween and resets the scale first; a punch cut off halfway would otherwise
// leave a wrong size for the next one to start from.
void GameOverPanel::Punch(Component* c) {
    if (!c) return;
    Transform* t = &c->transform();
    Tween::Kill(t);
    t->setLocalScale(Vec3(1));
    Tween::PunchScale(t, Vec3(0.2f) * transform().localScale(), 0.1f, 1, 1).SetUpdate(true);
}

// ---- completed ------------------------------------------------------------------

void GameOverPanel::CompleteLevel(int level) {
    levelCompleteText->transform().parent()->gameObject().SetActive(true);
    levelFailedText->transform().parent()->gameObject().SetActive(false);
    completeLevel->SetActive(true);
    failedLevel->SetActive(false);
    button->gameObject().SetActive(true);
    SetKillImage();

    // Credited when the screen opens, not when it is left, so the way out makes no difference.
    // Onx3RewardedAdWatch counts on this and adds only the rest.
    StockManager::Add(StockType::Money, receiveDollars);
    moneyCount->setText("+" + std::to_string(receiveDollars));
    flickCount->setText("x" + std::to_string(someDeathCount));

    // Ten per hit: 3 hits give 30 and the text "+30". With no hits the block is hidden, and adding
    // 0 changes nothing.
    const int bonus = ComboManager::GetComboData().HitByOtherCount * comboBonusPerHit;
    comboBonus->SetActive(bonus > 0);
    // Assumes the reward-skin bar shows; the branches without it set the position again below.
    levelScore->transform().setLocalPosition(bonus > 0 ? kScoreWithBarAndCombo : kScoreWithBar);
    StockManager::Add(StockType::Money, bonus);
    comboBonusScoreText->setText("+" + std::to_string(bonus));

    // Each shake lasts 0.4 s, so with delays of 0.1, 0.5 and 0.9 s each starts as the one before
    // ends.
    ShakeIn(scoreFlick.Get(), 0.1f);
    ShakeIn(scoreMoney.Get(), 0.5f);
    ShakeIn(&comboBonusScoreText->gameObject(), 0.9f);

    ButtonShow* x3Show = x3Button->GetComponent<ButtonShow>();
    if (CanShowPanel()) {
        X3Holder()->transform().setLocalPosition(kX3Ordinary);
        button->setEnabled(false);  // not before the reward-skin bar has counted
        levelCompleteText->setText("Level " + std::to_string(level + 1) + "\nCompleted");
        x3Show->Hide();
        // The seam may be an empty function, and calling an empty std::function throws, so it is
        // tested before it is asked.
        if (ScreenSeams::HasSkinReward && ScreenSeams::HasSkinReward()) {
            const int done = ScreenSeams::SkinRewardLevelComplete ? ScreenSeams::SkinRewardLevelComplete() : 0;
            // The first level towards a skin starts from an empty bar instead of the fill left by
            // the last one.
            if (done == 1) {
                Tween::Kill(barImage.Get());
                barImage->setFillAmount(0);
                barText->setText("0%");
            }
            newRewardProgress->SetActive(true);
            NewRewardProgress(level);
        } else {
            newRewardProgress->SetActive(false);
            // With no bar the score moves up into its room, and nothing will count, so the tap is
            // allowed straight away.
            levelScore->transform().setLocalPosition(bonus > 0 ? kScoreWithCombo : kScoreAlone);
            button->setEnabled(true);
        }
    } else {
        levelScore->transform().setLocalPosition(bonus > 0 ? kScoreWithCombo : kScoreAlone);
        X3Holder()->transform().setLocalPosition(kX3Bonus);
        newRewardProgress->SetActive(false);
        levelCompleteText->setText("Bonus level\nCompleted");
    }
    if (ApplovinManager::CanShowRewardedAd()) FirebaseAnalytics::OnShowAd("level_end", "level_complete", "soft_currency_x3");
    x3Show->Show();
    SoundManager::PlaySound("LevelComplete", false, false, 1, false, 0.5f);
}

void GameOverPanel::SetKillImage() {
    Image* img = killImage.Get();
    if (!img) return;
    switch (Transformation::CurrentType()) {
        case TransformationType::Sheep: img->setSprite(sheepIcon); break;
        case TransformationType::Chicken: img->setSprite(chickenIcon); break;
        // CurrentLevel counts from 0, as the failed title adds 1 to it: 9 still gets the stickman
        // icon, 10 the human one.
        default: img->setSprite(LevelsManager::CurrentLevel() < 10 ? stickmanIcon : humanIcon); break;
    }
}

void GameOverPanel::Onx3ButtonClick() {
    ApplovinManager::ShowRewardedAd([this](bool ok) { Onx3RewardedAdWatch(ok); }, "soft_currency_x3");
}

void GameOverPanel::Onx3RewardedAdWatch(bool complete) {
    // Goes away whether or not the advertisement was completed, so the offer cannot be taken twice
    // on one screen.
    if (ButtonShow* s = x3Button->GetComponent<ButtonShow>()) s->Hide();
    if (!complete) return;
    // For 100 earned the total is 300: 200 more is credited and the text reads "+300". The combo
    // bonus is not tripled.
    const int total = 3 * receiveDollars;
    StockManager::Add(StockType::Money, total - receiveDollars);  // the level's money was credited once already
    PlayStats::Count("tripleRewards");
    moneyCount->setText("+" + std::to_string(total));
    ShakeIn(scoreMoney.Get(), 0.5f);
}

void GameOverPanel::PlayAgainBonusLevelButton() {
    ApplovinManager::ShowRewardedAd([this](bool ok) { PlayAgainBonusLevel(ok); }, "play_again_bonus_level");
}

void GameOverPanel::PlayAgainBonusLevel(bool isComplete) {
    if (!isComplete) return;
    // Set before CloseWith, so that whatever the close action starts already finds the bonus
    // request.
    GameManager::SetNextLevelBonus(true);
    Hide();
    CloseWith();
}

// ---- the reward-skin bar ----------------------------------------------------------

void GameOverPanel::StartUpdate() {
    const int pool = ScreenSeams::SkinRewardLevelPool ? ScreenSeams::SkinRewardLevelPool() : 0;
    const int done = ScreenSeams::SkinRewardLevelComplete ? ScreenSeams::SkinRewardLevelComplete() : 0;
    Image* bar = barImage.Get();
    if (!bar) return;
    Tween::Kill(bar);
    // No pool yet (the very first start): an empty bar, not a division by zero.
    const float fraction = pool > 0 ? float(done) / float(pool) : 0.0f;
    bar->setFillAmount(fraction);
    barText->setText(std::to_string(int(fraction * 100)) + "%");
}

void GameOverPanel::NewRewardProgress(int) {
    // An older count still pending would write to the same bar and text.
    StopRoutines();
    const int pool = ScreenSeams::SkinRewardLevelPool ? ScreenSeams::SkinRewardLevelPool() : 0;
    const int done = ScreenSeams::SkinRewardLevelComplete ? ScreenSeams::SkinRewardLevelComplete() : 0;
    // Whole percent per level: a pool of 4 gives 25, so two levels done count up to 50.
    const int step = pool > 0 ? 100 / pool : 0;
    BarTextUpdate(step * done);
    SoundManager::PlaySound("ProgressBar", false, false, 1, false, 0.3f);
}

void GameOverPanel::BarTextUpdate(int nextPercent) {
    const int pool = ScreenSeams::SkinRewardLevelPool ? ScreenSeams::SkinRewardLevelPool() : 0;
    if (pool <= 0) {
        // Nothing to count towards: the bar stays as it is and the screen can be left.
        button->setEnabled(true);
        return;
    }
    // Comes to pool / 100 seconds per percent. With a pool of 4 that is 0.04 s for each of 25
    // steps, so one level's share takes about a second whatever the pool size.
    const float wait = 1.0f / (100.0f / float(pool));
    const int step = 100 / pool;
    // Division drops the remainder, so a full pool can end below 100: a pool of 3 has steps of 33
    // and ends at 99. Completion is tested against this value, and the display is then set to 100.
    const int last = pool * step;
    // Starts from the share before this level: a target of 50 with steps of 25 counts from 25, and
    // the first tick shows 26. A start already at the end skips the count and goes to the reward.
    int value = nextPercent - step;
    if (value >= last) {
        barText->setText("100%");
        ShowSkinRewardPanel();
        return;
    }
    Ref<GameOverPanel> self(this);
    // One percent per tick, on real time. The routine holds itself only
    // weakly; the pending tick keeps it alive, so nothing is left behind when
    // the panel or the tween goes away mid-count.
    auto tick = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = tick;
    *tick = [self, weak, value, nextPercent, last, wait]() mutable {
        GameOverPanel* p = self.Get();
        std::shared_ptr<std::function<void()>> me = weak.lock();
        if (!p || !me) return;
        value = std::min(nextPercent, value + 1);
        p->barText->setText(std::to_string(value) + "%");
        p->barImage->setFillAmount(value / 100.0f);
        if (value == nextPercent) {
            if (value >= last) {
                p->barText->setText("100%");
                p->barImage->setFillAmount(1);
                p->ShowSkinRewardPanel();
            }
            // Also done when the reward panel has just been opened, so the end screen can be left
            // if that panel hands control back to it.
            p->button->setEnabled(true);
            return;  // no further tick: the routine ends with the last pending call
        }
        // Keeps the handle of the newest delay, so a single Kill in StopRoutines ends the whole
        // chain.
        p->barRoutine = Tween::DelayedCall(wait, [me] { (*me)(); }).SetUpdate(true);
    };
    (*tick)();
}

// Hides this screen while the reward is up. One callback leaves for good; the other brings the
// screen back with onClose still waiting. With no reward screen plugged in, it leaves directly.
void GameOverPanel::ShowSkinRewardPanel() {
    Hide();
    if (!ScreenSeams::ShowSkinReward) {
        CloseWith();
        return;
    }
    Ref<GameOverPanel> self(this);
    ScreenSeams::ShowSkinReward([self] {
        if (GameOverPanel* p = self.Get()) p->CloseWith();
    }, [self] {
        if (GameOverPanel* p = self.Get()) p->Show();
    });
}

void GameOverPanel::StopRoutines() { barRoutine.Kill(); }

// ---- leaving ----------------------------------------------------------------------

void GameOverPanel::OnButtonClick() {
    Punch(tapToContinueText.Get());
    Hide();
    // A count still running could reach the end after the screen was left and open the skin reward
    // over what follows.
    StopRoutines();
    SoundManager::PlaySound("ButtonClick", false, false, 1, false, 0.2f);
    if (ScreenSeams::CanShowRewardRoll && ScreenSeams::CanShowRewardRoll() && ScreenSeams::ShowRewardRoll) {
        // The roll may outlast the panel, so its callback holds a Ref and checks it; onClose stays
        // stored until then.
        Ref<GameOverPanel> self(this);
        ScreenSeams::ShowRewardRoll([self] {
            if (GameOverPanel* p = self.Get()) p->CloseWith();
        });
        return;
    }
    CloseWith();
}

void GameOverPanel::CloseWith() {
    // The close action runs once per showing, however the screen is left.
    auto close = std::move(onClose);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly. This comes
    // before the call, because the close action may open the panel again and store a new one.
    onClose = nullptr;
    if (close) close();
}

void GameOverPanel::RestartButton() {
    // Must be set before OnButtonClick, which can run the close action at once; an Open reached
    // from there reads the flag.
    isRestart = true;
    OnButtonClick();
    if (ButtonShow* b = restartButtonShow.Get()) b->Hide();
    Hide();
}

// ---- failed and revive ------------------------------------------------------------

void GameOverPanel::FailedLevel() {
    levelCompleteText->transform().parent()->gameObject().SetActive(false);
    levelFailedText->transform().parent()->gameObject().SetActive(true);
    completeLevel->SetActive(false);
    failedLevel->SetActive(true);
    // The tap-anywhere button is off here, which leaves Restart as the way out.
    button->gameObject().SetActive(false);
    levelFailedText->setText("Level " + std::to_string(LevelsManager::CurrentLevel() + 1) + "\nFailed");
    reviveBarImage->setFillAmount(0);
    if (GameObject* bar = ReviveBar()) bar->SetActive(false);
    if (GameObject* a = afterRevive.Get()) a->SetActive(true);
    restartButtonShow->Show();
    SoundManager::PlaySound("LevelFailed", false, false, 1, false, 0.5f);
}

void GameOverPanel::ShowRevivePanel(std::function<void()> revive) {
    FirebaseAnalytics::OnShowAd("on_level", "player_death", "continue_game");
    onRevivePanelOpen.Invoke();
    onRevive = std::move(revive);
    // Used if the offer is declined: ThanksButton leaves it in place, and RestartButton then
    // reaches it through OnButtonClick and CloseWith. An accepted revive drops it.
    onClose = [] { GameManager::FinishLevel(); };
    ReviveLevel();
}

void GameOverPanel::ReviveLevel() {
    reviveOpen = true;
    levelCompleteText->transform().parent()->gameObject().SetActive(false);
    levelFailedText->transform().parent()->gameObject().SetActive(true);
    afterRevive->SetActive(false);
    reviveBarImage->setFillAmount(1);
    completeLevel->SetActive(false);
    failedLevel->SetActive(true);
    button->gameObject().SetActive(false);
    if (GameObject* bar = ReviveBar()) bar->SetActive(true);
    levelFailedText->setText("Level " + std::to_string(LevelsManager::CurrentLevel() + 1) + "\nFailed");
    restartButton->gameObject().SetActive(false);
    restartButtonShow->Hide();
    Show();
    continueButtonShow->Show();
    buttonDelayShow->Show();
    Image* bar = reviveBarImage.Get();
    // A countdown left from an earlier offer would fight the new one over the same fill.
    Tween::Kill(bar);
    // Linear, so the fill is the share of time left: 0.5 means 3 of the 6 seconds. Running out
    // takes the same path as pressing "No, thanks".
    reviveCountdown = Tween::To(bar, [bar] { return bar->fillAmount(); }, [bar](float f) { bar->setFillAmount(f); },
                                0.0f, reviveSeconds)
                          .SetFrom(1.0f)
                          .SetEase(Ease::Linear)
                          .SetUpdate(true)
                          .OnComplete([this] { ThanksButton(); });
}

void GameOverPanel::ContinueButton() {
    // The countdown waits while the advertisement is on screen.
    reviveCountdown.Pause();
    ApplovinManager::ShowRewardedAd([this](bool ok) { Revive(ok); }, "continue_game");
}

void GameOverPanel::Revive(bool isComplete) {
    if (!isComplete) {
        reviveCountdown.Play();  // the offer stays up and its countdown runs on
        return;
    }
    // Cleared first, so nothing that still calls ThanksButton can turn the accepted offer into a
    // restart prompt.
    reviveOpen = false;
    reviveCountdown.Kill();
    // The level goes on, so the stored FinishLevel action must not run.
    onClose = nullptr;
    buttonDelayShow->Hide();
    Hide();
    // Moved out before the call, so a callback that leads to a new offer can store its own action
    // without it being wiped here.
    auto revive = std::move(onRevive);
    onRevive = nullptr;
    if (revive) revive();
    // Comes after the revive action, so listeners hear of the close once that has run.
    onRevivePanelClose.Invoke();
}

// Reached from the button and from the countdown's end. The panel stays open and changes into the
// restart prompt; the level is finished only when Restart is pressed.
void GameOverPanel::ThanksButton() {
    if (!reviveOpen) return;  // the countdown's end after the offer was already declined
    reviveOpen = false;
    reviveCountdown.Kill();
    Tween::Kill(reviveBarImage.Get());
    afterRevive->SetActive(true);
    Punch(afterRevive->GetComponent<RectTransform>());
    if (GameObject* bar = ReviveBar()) bar->SetActive(false);
    Punch(thanksButtonText.Get());
    buttonDelayShow->Hide();
    if (Transform* p = continueButton->transform().parent()) Tween::Kill(p);
    continueButtonShow->Hide();
    restartButtonShow->Show();
}
