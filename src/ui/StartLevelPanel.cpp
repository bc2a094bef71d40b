/*
 * Runs the screen that stands before a level and keeps its strip of points in step with the
 * player's progress. ShowPanel fades in the outer canvas group, then UpdateViewPanel moves the
 * strip, sets the title and ends in Show, which fades in the inner group and starts waiting for a
 * tap. OnButtonClick leads to Hide, which begins play and fades both groups out. The strip's
 * memory is levelsEnded, the index of the point marked current, which is compared with the last
 * digit of the zero-based level at each showing.
 */
#include "ui/StartLevelPanel.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "shop/SpriteManager.h"
#include "skills/SkillPanel.h"
#include "skills/UpgradesPanel.h"
#include "ui/ScreenSeams.h"
#include "ui/TutorialPanel.h"
#include "ui/UiKit.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {

// The map images by level: the last row whose bound is at most the level is
// the current map, the first row above it the next. 40 and 80 stand in two
// rows each; the order decides.
struct MapRow {
    int bound;
    const char* sprite;
};
// Rows must stay in rising order of bound, since MapsFor takes the last match for one image and
// the first for the other. The closing row has a bound far above the rest, so levels from 80 on
// still find a next map.
constexpr MapRow kMaps[] = {
    {0, "MapLightGreen"},  {2, "MapBlue"},       {4, "MapYellow"},  {6, "MapViolet"},  {8, "MapAqua"},
    {10, "MapLightGreen"}, {12, "MapBlue"},      {14, "MapYellow"}, {16, "MapViolet"}, {18, "MapAqua"},
    {20, "MapLightGreen"}, {22, "MapBlue"},      {24, "MapYellow"}, {26, "MapViolet"}, {28, "MapAqua"},
    {30, "MapBeach"},      {40, "MapBeach1"},
    {40, "MapLightGreen"}, {42, "MapBlue"},      {44, "MapYellow"}, {46, "MapViolet"}, {48, "MapAqua"},
    {50, "MapLightGreen"}, {52, "MapBlue"},      {54, "MapYellow"}, {56, "MapViolet"}, {58, "MapAqua"},
    {60, "MapLightGreen"}, {62, "MapBlue"},      {64, "MapYellow"}, {66, "MapViolet"}, {68, "MapAqua"},
    {70, "MapBeach"},      {80, "MapBeach1"},
    {80, "MapLightGreen"}, {9999999, "MapBlue"},
};
// Adding or dropping a row stops the build until this count is changed too.
static_assert(sizeof(kMaps) / sizeof(kMaps[0]) == 36);

// Distance between point centres; the points are 54 wide, so 4 is left between neighbours.
constexpr float kPointSpacing = 58;

} // namespace

StartLevelPanel* StartLevelPanel::Instance() {
    if (!instance) instance = FindObjectOfType<StartLevelPanel>();
    return instance.Get();
}

// Levels count from zero inside the game and from one on screen: level 0 reads "Level 1".
std::string StartLevelPanel::LevelTitle() {
    if (!CanShowPanel()) return "Bonus Level";
    return "Level " + std::to_string(LevelsManager::CurrentLevel() + 1);
}

// True for an ordinary level. It governs the strip, the upgrade cards and the numbered title, not
// the screen as a whole, which opens for bonus levels too.
bool StartLevelPanel::CanShowPanel() { return GameManager::BonusLevelType == BonusLevelType::None; }

// With zero-based levels the bosses are 9, 19, 29 and so on. They are tested first, so a boss
// level that is also listed as an event shows as a boss. The event list holds level ids, not
// positions, hence the lookup before the comparison.
LevelType StartLevelPanel::GetLevelType(int level) {
    if ((level + 1) % 10 == 0) return LevelType::BossFight;
    const int id = LevelsManager::GetLevelId(level);
    for (int e : LevelsManager::eventLevels)
        if (e == id) return LevelType::Event;
    return LevelType::Default;
}

// Level 5 gives MapYellow (bound 4) and then MapViolet (bound 6). At the doubled bound, level 39
// has MapBeach now and MapBeach1 next, the first of the two rows at 40, while level 40 takes the
// second, MapLightGreen, with MapBlue next. A negative level would match no current row and leave
// that name empty.
StartLevelPanel::MapPair StartLevelPanel::MapsFor(int level) {
    MapPair p;
    for (const MapRow& r : kMaps)
        if (r.bound <= level) p.current = r.sprite;
    for (const MapRow& r : kMaps)
        if (r.bound > level) {
            p.next = r.sprite;
            break;
        }
    return p;
}

void StartLevelPanel::Awake() {
    instance = this;
    tutorialPanel = gameObject().GetComponent<TutorialPanel>();
    // Reuses a tutorial panel already on this object, so there are never two added by this screen.
    if (!tutorialPanel) tutorialPanel = gameObject().AddComponent<TutorialPanel>();
    Build();
}

void StartLevelPanel::Start() {
    // ShowPanel may call this before the engine does; the flag turns the second call into a no-op,
    // so the strip isn't drawn twice.
    if (started) return;
    started = true;
    // The control scheme is always the one that starts on release: the click.
    if (SuperButton* b = button.Get()) b->onClick.AddUnique(this, [this] { OnButtonClick(); });
    // Sets levelsEnded to the current level's digit before UpdateViewPanel first compares the two,
    // so the first showing doesn't count a level as just won.
    InitLevelPoint();
    LevelProgressReward(LevelsManager::CurrentLevel());
}

void StartLevelPanel::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
    if (GameObject* root = allRoot.Get()) GameObject::Destroy(root);
}

// Anchors that have been destroyed are passed over, and an unknown name gives nullptr.
GameObject* StartLevelPanel::Slot(const std::string& name) const {
    for (const auto& s : slots)
        if (GameObject* g = s.Get(); g && g->name() == name) return g;
    return nullptr;
}

void StartLevelPanel::Build() {
    GameObject* root = ui::MakeCanvas("StartLevelScreen", sortingOrder);
    root->AddComponent<MainCanvas>();
    allRoot = root;
    CanvasGroup* all = root->AddComponent<CanvasGroup>();
    all->setAlpha(0);
    all->setBlocksRaycasts(false);
    all->setInteractable(false);
    allCanvasGroup = all;

    GameObject* safe = ui::Fill("SafeArea", &root->transform());
    safe->AddComponent<CanvasSafeArea>();
    container = safe;
    GameObject* inner = ui::Fill("Inner", &safe->transform());
    // A second group inside the first: what the player sees is the product of both alphas, so both
    // have to be faded in.
    CanvasGroup* group = inner->AddComponent<CanvasGroup>();
    group->setAlpha(0);
    canvasGroup = group;
    Transform* s = &inner->transform();

    // The tap area first, so everything else draws over it.
    GameObject* tapGo = ui::Fill("TapArea", s);
    Image* tapImage = tapGo->AddComponent<Image>();
    // Invisible, but it gives the button a graphic that covers the screen and can be pressed.
    tapImage->setColor(Color(1, 1, 1, 0));
    SuperButton* tap = tapGo->AddComponent<SuperButton>();
    // No tint and no press scaling, as either would act on an area the size of the screen.
    tap->transition = Selectable::Transition::None;
    tap->pressedScale = 1.0f;
    tap->targetGraphic = tapImage;
    button = tap;

    // A soft shade behind the title and the strip, so they read over any level.
    ui::Picture("TopShade", s, "Glow", Vec2(0, 180), Vec2(1500, 1100), Color(0.08f, 0.1f, 0.25f, 0.45f), Vec2(0.5f, 1));

    // The title is drawn twice: this darker copy comes first and sits 16 units lower, so it shows
    // as a shadow. Both must be given the same text.
    Text* shadow = ui::Label("LevelShadowText", s, "", 150, Vec2(0, -322), Vec2(1000, 190), WithAlpha(ui::kNavy, 0.6f),
                             Vec2(0.5f, 1));
    shadow->outline = false;
    shadow->shadow = false;
    levelShadowText = shadow;
    Text* title = ui::Label("LevelText", s, "", 150, Vec2(0, -306), Vec2(1000, 190), Colors::white, Vec2(0.5f, 1));
    title->outlineWidth = 7;
    title->shadow = false;
    levelText = title;

    // The strip of ten points between the current map and the next.
    GameObject* progress = ui::Rect("ProgressPanel", s, Vec2(0.5f, 1), Vec2(0, -580), Vec2(1010, 260));
    progressPanel = progress;
    Transform* p = &progress->transform();
    Image* plate = ui::Picture("Plate", p, "PanelDark", Vec2(0), Vec2(1010, 260), Color(1, 1, 1, 0.82f));
    plate->pixelsPerUnitMultiplier = 1.6f;
    currImage = ui::Picture("CurrImage", p, "MapLightGreen", Vec2(-400, 0), Vec2(180));
    rewardImage = ui::Picture("RewardImage", p, "MapBlue", Vec2(400, 0), Vec2(180));
    Image* line = ui::Picture("Line", p, "RoundedWhite", Vec2(0, -22), Vec2(kPointSpacing * 9 + 20, 18),
                              WithAlpha(ui::kNavy, 0.9f));
    line->pixelsPerUnitMultiplier = 2.2f;
    for (int i = 0; i < pointCount; ++i) {
        // Centres the row on the panel: point 0 lies at -4.5 * 58 = -261 and point 9 at 261.
        const float x = (i - (pointCount - 1) * 0.5f) * kPointSpacing;
        GameObject* pt = ui::Rect("LevelPoint", p, Vec2(0.5f), Vec2(x, -22), Vec2(54));
        LevelPointImage* point = pt->AddComponent<LevelPointImage>();
        Image* back = pt->AddComponent<Image>();
        back->setSprite(SpriteManager::GetSprite("LevelPoint"));
        back->preserveAspect = true;
        back->raycastTarget = false;
        back->setColor(point->DefaultColor);
        point->backImage = back;
        Image* icon = ui::Picture("Icon", &pt->transform(), nullptr, Vec2(0, 68), Vec2(74));
        icon->preserveAspect = true;
        icon->setEnabled(false);
        point->iconImage = icon;
        levelPointImages[i] = point;
    }

    // "TAP TO PLAY": the holder pulses, the words punch on the tap.
    // At the bottom, under the tapping hand, clear of the upgrade cards and the skill button.
    GameObject* tapHolder = ui::Rect("TapToContinue", s, Vec2(0.5f, 0), Vec2(0, 112), Vec2(900, 120));
    tapHolder->AddComponent<TapToContinueScaleAnim>();
    // The words have their own transform under the holder, so the pulse and the punch multiply
    // instead of overwriting one scale.
    Text* words = ui::Label("TapToPlay", &tapHolder->transform(), "TAP TO PLAY", 88, Vec2(0), Vec2(900, 120));
    tapToContinueText = words;

    // Anchors kept for features that put their widgets on this screen.
    auto slot = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
        slots.push_back(ui::Rect(name, s, anchor, pos, size));
    };
    slot("ShopButtonSlot", Vec2(0, 0.5f), Vec2(130, 30), Vec2(220, 220));
    slot("SettingsSlot", Vec2(0, 1), Vec2(100, -100), Vec2(150, 150));

    root->SetActive(true);
}

void StartLevelPanel::ShowPanel(std::function<void()> onClose) {
    StartLevelPanel* p = Instance();
    if (!p) {
        if (onClose) onClose();
        return;
    }
    // The first showing can come before the engine has started this component; without this the
    // tap would have no handler.
    if (!p->started) p->Start();
    if (GameObject* pp = p->progressPanel.Get()) pp->SetActive(CanShowPanel());
    ui::Fade(p->allCanvasGroup.Get(), 1.0f, showSeconds, true, false, true);
    p->TryShowUpgradePanel();
    // Each hook is tested before it is called, because calling an empty std::function throws.
    if (ScreenSeams::CanShowTestSkin && ScreenSeams::CanShowTestSkin() && ScreenSeams::ShowTestSkin)
        ScreenSeams::ShowTestSkin();
    // Level 2 is the third level, and the prompt is asked for only on the speed bonus tied to it.
    if (LevelsManager::CurrentLevel() == 2 && GameManager::BonusLevelType == BonusLevelType::Speed &&
        ScreenSeams::ShowRateGame)
        ScreenSeams::ShowRateGame();
    p->UpdateViewPanel();
}

// Runs twice in an opening, from ShowPanel and from Show, and acts only when the wanted state
// differs from the present one. The level is zero-based, so 3 is the one titled "Level 4".
void StartLevelPanel::TryShowUpgradePanel() {
    const bool show = CanShowPanel() && LevelsManager::CurrentLevel() >= 3;
    UpgradesPanel* upgrades = UpgradesPanel::Instance();
    if (!upgrades || upgrades->IsShown() == show) return;
    if (show) upgrades->Show();
    else upgrades->Hide();
}

void StartLevelPanel::UpdateViewPanel() {
    if (CanShowPanel()) {
        const int level = LevelsManager::CurrentLevel();
        // The strip lags behind the level by one win. With levelsEnded at 3, winning makes the
        // level 4 and 3 < 4 completes point 3; after a loss the level is still 3 and nothing is
        // completed. From level 9 to 10 the digit falls to 0, so the test is false and TakeReward
        // redraws the strip instead. Bonus levels skip this block and leave the strip as it was.
        CompleteLevelPoints(levelsEnded < level % 10);
        LevelProgressReward(level);
    }
    const std::string title = LevelTitle();
    if (Text* t = levelText.Get()) {
        t->setText(title);
        // The title lands with a little bounce.
        Tween::Kill(&t->transform());
        t->transform().setLocalScale(Vec3(0.8f));
        Tween::Scale(&t->transform(), 1.0f, 0.45f).SetEase(Ease::OutBack);
    }
    if (Text* t = levelShadowText.Get()) t->setText(title);
    // The skill button decides for itself whether it shows in this level.
    if (SkillPanel* skill = SkillPanel::Instance()) skill->ShowPanel();
    Show();
}

void StartLevelPanel::Show() {
    TryShowUpgradePanel();
    if (TutorialPanel* tut = tutorialPanel.Get()) tut->setEnabled(true);
    if (GameObject* pp = progressPanel.Get()) pp->SetActive(CanShowPanel());
    ui::Fade(canvasGroup.Get(), 1.0f, showSeconds, true, false);
    // Taps count from here on, even while the fade-in is still running.
    waiting = true;
}

void StartLevelPanel::OnButtonClick() {
    if (!waiting) return;  // the screen is already on its way out
    if (Text* t = tapToContinueText.Get()) {
        Tween::Kill(&t->transform());
        // Back to full size first, so a punch cut short can't become the base of the next one.
        t->transform().setLocalScale(Vec3(1));
        Tween::PunchScale(&t->transform(), Vec3(0.2f) * transform().localScale(), 0.1f, 1, 1).SetUpdate(true);
    }
    Hide();
}

void StartLevelPanel::Hide() {
    // Cleared before the fade, so further taps during it are ignored by OnButtonClick.
    waiting = false;
    // Play begins now, not when the fade ends. Without a tutorial panel to pass the tap on, the
    // screen reports it itself.
    if (TutorialPanel* tut = tutorialPanel.Get()) tut->HidePanel();
    else GameManager::OnTap();
    ui::Fade(canvasGroup.Get(), 0.0f, hideSeconds, false, false);
    ui::Fade(allCanvasGroup.Get(), 0.0f, hideSeconds, false, false, true);
    if (ScreenSeams::SettingsPanelOpen && ScreenSeams::SettingsPanelOpen() && ScreenSeams::CloseSettings)
        ScreenSeams::CloseSettings();
}

bool StartLevelPanel::IsShown() const { return waiting; }

// Follows the outer group's alpha rather than the waiting flag, so it remains true through the
// fade-out until almost nothing is left to see.
bool StartLevelPanel::PromptVisible() const {
    const CanvasGroup* g = allCanvasGroup.Get();
    return g && g->alpha() > 0.001f;
}

// ---- the strip ------------------------------------------------------------------

void StartLevelPanel::InitLevelPoint() {
    // Draws the strip for the block of ten around the current level. At level 23 the points stand
    // for 20 to 29: the first three are complete, the fourth is current and the rest are reset,
    // with levelsEnded set to 3.
    const int level = LevelsManager::CurrentLevel();
    const int b = level % 10;
    for (int i = 0; i < pointCount; ++i) {
        LevelPointImage* point = levelPointImages[i].Get();
        if (!point) continue;
        const LevelType t = GetLevelType(level - b + i);
        point->SetIcon(t);
        if (i == b) {
            point->Current(t);
            levelsEnded = b;
        } else if (i < b) {
            point->Complete();
        } else {
            point->Reset();
        }
    }
}

void StartLevelPanel::CompleteLevelPoints(bool isComplete) {
    if (isComplete) {
        // The index is in range because the caller passes true only when levelsEnded is below a
        // last digit, so it is at most 8.
        if (LevelPointImage* p = levelPointImages[levelsEnded].Get()) p->Complete();
        ++levelsEnded;
    }
    TakeReward();
}

void StartLevelPanel::TakeReward() {
    // Points 0 to 8 are marked in place. The last one is reached through a redraw, which passes
    // the level's real kind, so the boss point isn't marked as a default level.
    if (levelsEnded < pointCount - 1) {
        if (LevelPointImage* p = levelPointImages[levelsEnded].Get()) p->Current(LevelType::Default);
        return;
    }
    // InitLevelPoint replaces this zero with the level's own digit: 9 when the boss level is next,
    // 0 when a new block begins.
    levelsEnded = 0;
    InitLevelPoint();
    LevelProgressReward(LevelsManager::CurrentLevel());
}

void StartLevelPanel::LevelProgressReward(int level) {
    const MapPair maps = MapsFor(level);
    if (Image* c = currImage.Get()) c->setSprite(SpriteManager::GetSprite(maps.current));
    if (Image* r = rewardImage.Get()) r->setSprite(SpriteManager::GetSprite(maps.next));
}
