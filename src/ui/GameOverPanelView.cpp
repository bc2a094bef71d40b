// The widgets of the level end screen, built in code in the game's style:
// a dimmed backdrop, the titles (a glow and stars for "Completed", a red
// ribbon for "Failed"), the score rows, the triple offer, the reward-skin
// bar's block, and the revive countdown with its buttons.
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "shop/SpriteManager.h"
#include "ui/GameOverPanel.h"
#include "ui/UiKit.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {

// A row of the score: a dark plate, an icon, a number.
GameObject* ScoreRow(const char* name, Transform* parent, float y, const char* icon, Ref<Image>* iconOut,
                     Ref<Text>& textOut, Color textColor) {
    // The row hangs from the centre of its parent at height y. The plate is made first, so the
    // icon and the number, which come later among the children, draw over it.
    GameObject* row = ui::Rect(name, parent, Vec2(0.5f), Vec2(0, y), Vec2(640, 150));
    Transform* r = &row->transform();
    Image* plate = ui::Picture("Plate", r, "PanelDark", Vec2(0), Vec2(640, 150), Color(1, 1, 1, 0.85f));
    plate->pixelsPerUnitMultiplier = 1.8f;
    Image* img = ui::Picture("Icon", r, icon, Vec2(-210, 0), Vec2(124));
    // The icon is handed back only on request: the flick row stores it in killImage, while the
    // coin and fist rows pass null and keep the sprite named here.
    if (iconOut) *iconOut = img;
    textOut = ui::Label("Count", r, "", 96, Vec2(70, 4), Vec2(380, 130), textColor);
    return row;
}

} // namespace

// Builds the widgets of both outcomes in one pass and keeps the ones needed later in members.
// Siblings draw in creation order, so moving a block changes what covers what. The reward block,
// the countdown, the "Try again!" block and the claim, revive and restart buttons are switched off
// here; the two titles and the two outcome blocks are not, so choosing between them is left to the
// code that shows the panel.
void GameOverPanel::Build() {
    const ui::ScreenScaffold scaffold =
        ui::MakeScreenScaffold("GameOverScreen", sortingOrder, Color(0.06f, 0.07f, 0.17f, 0.62f), false);
    GameObject* canvas = scaffold.root;
    root = canvas;
    canvasGroup = scaffold.group;
    GameObject* safe = scaffold.safe;
    container = safe;
    // Widgets hang from the safe-area object rather than the canvas root, so anchors at the top or
    // bottom edge are measured from the safe area.
    Transform* s = &safe->transform();

    // Tap anywhere to go on (the completed variant); everything else draws over it.
    Button* tap = ui::MakeTapArea("TapToContinueArea", s);
    button = tap;

    // Titles: a glow with a slow spin behind "Level N / Completed", a red ribbon behind "Failed".
    GameObject* completeTitle = ui::Rect("CompleteTitle", s, Vec2(0.5f, 1), Vec2(0, -400), Vec2(1000, 320));
    // The glow comes first among the title's children so that the stars and the words draw on top
    // of it.
    Image* glow = ui::Picture("Glow", &completeTitle->transform(), "Glow", Vec2(0), Vec2(900, 700),
                              Color(1, 0.93f, 0.55f, 0.55f));
    glow->gameObject().AddComponent<TapToContinueScaleAnim>();
    for (int i = 0; i < 3; ++i) {
        // The three stars form an arch. For i = 0, 1, 2 the x positions are -170, 0 and 170; the
        // middle star sits at 235 instead of 205 and is 170 wide instead of 130.
        Image* star = ui::Picture("Star", &completeTitle->transform(), "Star", Vec2((i - 1) * 170.0f, 205 + (i == 1 ? 30 : 0)),
                                  Vec2(i == 1 ? 170 : 130));
        // The tilts mirror each other around the upright middle star: 14, 0 and -14 degrees.
        star->transform().setLocalEulerAngles(Vec3(0, 0, (1 - i) * 14.0f));
    }
    // The title texts start empty, here and in the failed title. Their words are set through the
    // stored references.
    Text* done = ui::Label("LevelCompleteText", &completeTitle->transform(), "", 118, Vec2(0, -20), Vec2(1000, 300));
    done->lineSpacing = 0.95f;
    done->outlineWidth = 7;
    done->setColor(Color32(255, 236, 120));
    levelCompleteText = done;

    GameObject* failTitle = ui::Rect("FailedTitle", s, Vec2(0.5f, 1), Vec2(0, -420), Vec2(1000, 320));
    ui::Picture("Ribbon", &failTitle->transform(), "Ribbon", Vec2(0, -60), Vec2(1040, 230));
    Text* failed = ui::Label("LevelFailedText", &failTitle->transform(), "", 104, Vec2(0, -30), Vec2(760, 290));
    failed->lineSpacing = 0.92f;
    failed->outlineWidth = 7;
    levelFailedText = failed;

    // ---- completed ----
    GameObject* complete = ui::Rect("CompleteLevel", s, Vec2(0.5f), Vec2(0, 40), Vec2(1000, 1000));
    completeLevel = complete;
    Transform* c = &complete->transform();
    // Rows 150 high at 180, 0 and -180 leave gaps of 30 and span 510 of the block's 560. A change
    // to the row height has to keep the 180 step larger than it.
    GameObject* scores = ui::Rect("LevelScore", c, Vec2(0.5f), Vec2(0, -90), Vec2(700, 560));
    levelScore = scores;
    Transform* sc = &scores->transform();
    scoreFlick = ScoreRow("ScoreFlick", sc, 180, "IconStickman", &killImage, flickCount, Colors::white);
    // ScoreRow writes its label into a Ref<Text>, so the coin and combo rows receive it in a local
    // first and then copy it to the member.
    Ref<Text> money;
    scoreMoney = ScoreRow("ScoreMoney", sc, 0, "Coin", nullptr, money, Color32(255, 214, 64));
    moneyCount = money;
    Ref<Text> combo;
    comboBonus = ScoreRow("ComboBonus", sc, -180, "IconFist", nullptr, combo, Color32(120, 230, 255));
    comboBonusScoreText = combo;
    // Made after the row's icon, so it draws over it: the caption covers -82 to -42 and the icon
    // reaches down to -62.
    ui::Label("Caption", &comboBonus->transform(), "COMBO", 40, Vec2(-210, -62), Vec2(170, 40), Color32(120, 230, 255));

    // The reward-skin bar: a later feature fills it in; hidden until then.
    GameObject* reward = ui::Rect("NewRewardProgress", c, Vec2(0.5f), Vec2(0, 330), Vec2(760, 140));
    newRewardProgress = reward;
    ui::Bar rbar = ui::MakeBar("Bar", &reward->transform(), "ProgressBarFill", Vec2(0, -20), Vec2(700, 70));
    // Only the fill image and the percentage label are kept, as these are the parts that change
    // with progress.
    barImage = rbar.fill;
    barText = ui::Label("BarText", &reward->transform(), "0%", 52, Vec2(0, -20), Vec2(300, 60));
    ui::Label("Caption", &reward->transform(), "NEW SKIN", 44, Vec2(0, 44), Vec2(400, 54));
    reward->SetActive(false);

    // The idle animation sits on this holder and the show and punch animations on the button
    // inside it, so they work on separate objects. Switching the button off leaves the holder
    // active.
    GameObject* x3Holder = ui::Rect("X3Holder", c, Vec2(0.5f), Vec2(0, -387), Vec2(600, 170));
    x3Holder->AddComponent<ButtonIdleAnimation>();  // the offer bounces now and then
    ui::PillButton x3 = ui::MakePillButton("X3Button", &x3Holder->transform(), "ButtonYellow", "CLAIM", "IconAd",
                                           Vec2(0), Vec2(580, 160));
    // The label moves left to make room for the picture at the right end, which spans 135 to 265
    // of a half width of 290.
    x3.label->rectTransform().setAnchoredPosition(Vec2(-10, 8));
    ui::Picture("X3", &x3.button->transform(), "IconX3", Vec2(200, 6), Vec2(130));
    x3.button->gameObject().AddComponent<ButtonShow>();
    x3.button->gameObject().AddComponent<ButtonPunch>()->PunchPower = 0.1f;
    x3Button = x3.button;

    // Placed under the safe area first, so that its 260 is measured from the bottom of the screen
    // and not from the bottom of the 1000-high completed block.
    GameObject* tapHolder = ui::Rect("TapToContinue", s, Vec2(0.5f, 0), Vec2(0, 260), Vec2(900, 110));
    tapHolder->AddComponent<TapToContinueScaleAnim>();
    tapToContinueText = ui::Label("TapToContinueText", &tapHolder->transform(), "TAP TO CONTINUE", 72, Vec2(0),
                                  Vec2(900, 110));
    // The words belong to the completed variant.
    tapHolder->transform().SetParent(c, true);

    // ---- failed and revive ----
    GameObject* fail = ui::Rect("FailedLevel", s, Vec2(0.5f), Vec2(0, 40), Vec2(1000, 1000));
    failedLevel = fail;
    Transform* f = &fail->transform();

    // The countdown and the "Try again!" block below share the centre (0, 150), so they are
    // alternatives: both start inactive and at most one should be on at a time.
    GameObject* barGo = ui::Rect("ReviveBar", f, Vec2(0.5f), Vec2(0, 150), Vec2(800, 330));
    Transform* rb = &barGo->transform();
    Image* heart = ui::Picture("Heart", rb, "IconHeart", Vec2(0, 90), Vec2(190));
    heart->gameObject().AddComponent<TapToContinueScaleAnim>();
    // The number is a child of the heart, so it scales along with the heart's animation. The "6"
    // is only the starting text.
    reviveSecondsText = ui::Label("Seconds", &heart->transform(), "6", 84, Vec2(0, 4), Vec2(150, 110));
    ui::Bar countdown = ui::MakeBar("Countdown", rb, "ProgressBarFillOrange", Vec2(0, -80), Vec2(720, 74));
    reviveBarImage = countdown.fill;
    barGo->SetActive(false);

    GameObject* after = ui::Rect("AfterRevive", f, Vec2(0.5f), Vec2(0, 150), Vec2(800, 300));
    ui::Picture("Skull", &after->transform(), "IconSkull", Vec2(0, 50), Vec2(200));
    ui::Label("Words", &after->transform(), "Try again!", 80, Vec2(0, -110), Vec2(760, 110));
    afterRevive = after;
    after->SetActive(false);

    // The revive button gets the same split as the claim button: the idle animation on the holder,
    // the show and punch animations on the button.
    GameObject* reviveHolder = ui::Rect("ReviveHolder", f, Vec2(0.5f), Vec2(0, -170), Vec2(640, 180));
    reviveHolder->AddComponent<ButtonIdleAnimation>();  // stopped when the offer is declined
    ui::PillButton revive = ui::MakePillButton("ContinueButton", &reviveHolder->transform(), "ButtonGreen", "REVIVE",
                                               "IconAd", Vec2(0), Vec2(600, 170));
    continueButtonShow = revive.button->gameObject().AddComponent<ButtonShow>();
    revive.button->gameObject().AddComponent<ButtonPunch>()->PunchPower = 0.1f;
    continueButton = revive.button;
    revive.button->gameObject().SetActive(false);

    GameObject* decline = ui::Rect("DeclineGroup", f, Vec2(0.5f), Vec2(0, -360), Vec2(560, 120));
    // The delay component is on the group, not on the words, and takes its waiting time from the
    // panel's declineDelay.
    DelayShow* delay = decline->AddComponent<DelayShow>();
    delay->delayTime = declineDelay;
    buttonDelayShow = delay;
    Text* thanks = ui::Label("ThanksButton", &decline->transform(), "No, thanks", 60, Vec2(0), Vec2(520, 110),
                             Color(1, 1, 1, 0.85f));
    // There is no plate behind these words, so the text itself has to catch the press and serve as
    // the button's target graphic.
    thanks->raycastTarget = true;
    Button* thanksB = thanks->gameObject().AddComponent<Button>();
    thanksB->targetGraphic = thanks;
    thanksButton = thanksB;
    thanksButtonText = thanks;

    // Restart takes the same spot and size as revive, (0, -170) and 600 by 170, so the two must
    // not be active together. It hangs directly from the failed block, so the revive holder's
    // animation does not move it.
    ui::PillButton restart = ui::MakePillButton("RestartButton", f, "ButtonRed", "RESTART", "IconRestart",
                                                Vec2(0, -170), Vec2(600, 170));
    restartButtonShow = restart.button->gameObject().AddComponent<ButtonShow>();
    restart.button->gameObject().AddComponent<ButtonPunch>()->PunchPower = 0.1f;
    restartButton = restart.button;
    restart.button->gameObject().SetActive(false);

    // Off like the revive and restart buttons, so that the offer is not on screen until it is
    // switched on.
    x3Button->gameObject().SetActive(false);
}

