#include "diag/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "combat/EnemyZone.h"
#include "combat/HandControllerNew.h"
#include "combat/MoveToTarget.h"
#include "combat/PhysicBase.h"
#include "combat/PlayerDeath.h"
#include "content/HandPrefab.h"
#include "enemies/ThrowedObject.h"
#include "platform/physics/Rigidbody.h"
#include "diag/IdleMeter.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "route/MoveController.h"
#include "ads/ApplovinManager.h"
#include "ui/GameOverPanel.h"
#include "route/WayPoint.h"
#include "skills/SkillManager.h"
#include "skills/SkillPanel.h"
#include "skills/UpgradesPanel.h"
#include "retention/QuestPanel.h"
#include "retention/QuestManager.h"
#include "retention/RateGamePanel.h"
#include "retention/RetentionWindow.h"
#include "economy/ScoreManager.h"
#include "skills/PlayerUpgrades.h"
#include "ui/StartLevelPanel.h"
#include "ui/UiKit.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {

// The aiming controller's mapping of a drag to view angles.
constexpr float kSensitivity = 1.35f;
constexpr float kPitchSpan = 30.0f;  // |-20| + 10
constexpr float kYawSpan = 80.0f;    // |-40| + 40
constexpr float kMinPitch = -20, kMaxPitch = 10, kMinYaw = -40, kMaxYaw = 40;

float Unwrap(float a, float lo, float hi) {
    if (a > hi) return a - 360.0f;
    if (a < lo) return a + 360.0f;
    return a;
}

} // namespace

AutoPlayer* AutoPlayer::Install() {
    GameObject* go = GameObject::Create("AutoPlayer");
    GameObject::DontDestroyOnLoad(go);
    return go->AddComponent<AutoPlayer>();
}

void AutoPlayer::PlayLikeAPerson(uint64_t seed) {
    human = true;
    // Apart from the game's stream: the same seed deals the same level, and the person's slips on top.
    humanRandom.seed(seed ^ 0x9E3779B97F4A7C15ull);
}

void AutoPlayer::DrawSlip() {
    slip = Slip{};
    inReachSince = -1;
    if (!human) return;
    auto uniform = [this](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(humanRandom); };
    slip.reaction = uniform(minReaction, maxReaction);
    slip.yawError = static_cast<float>(uniform(-maxYawError, maxYawError));
    slip.pitchError = static_cast<float>(uniform(0, maxPitchError));
    slip.reachError = static_cast<float>(uniform(minReachError, maxReachError));
}

void AutoPlayer::Distraction::Draw(std::mt19937_64& random) {
    until = 0;
    length = 0;
    if (std::bernoulli_distribution(distractionChance)(random))
        length = std::uniform_real_distribution<double>(minDistraction, maxDistraction)(random);
}

bool AutoPlayer::Distraction::Step(double now, bool lull, int hitsTaken) {
    if (until > 0) {
        // A punch (the shake, the buzz, the red edges) brings the person back at once.
        if (now < until && hitsTaken == hitsAtStart) return true;
        End();
        return false;
    }
    // The mind wanders in a lull, when there is nothing to flick for a moment.
    if (length <= 0 || !lull) return false;
    until = now + length;
    length = 0;
    hitsAtStart = hitsTaken;
    return true;
}

bool AutoPlayer::LooksAway(const EnemyZone* zone, bool fighting) {
    if (!human) return false;
    if (!fighting || GameManager::BonusLevelType != BonusLevelType::None) {
        distraction.End();
        return false;
    }
    if (zone != distractionDrawnFor) {
        distractionDrawnFor = zone;
        distraction.Draw(humanRandom);
    }
    const bool wasAway = distraction.Active();
    const bool away = distraction.Step(Time::time(), IdleMeter::IdleNow(), PlayStats::Current().hitsTaken);
    if (away && !wasAway) {
        ++distractions;
        PlayStats::Count("distractions");
        FLICK_LOG("autoplay: the person looks away for " << (distraction.until - Time::time()) << " s");
    } else if (wasAway && !away) {
        FLICK_LOG("autoplay: the person looks back at the game");
    }
    return away;
}

void AutoPlayer::Press(Vec2 at) {
    ScriptedInput::Press(at, Time::frameCount() + 1);
    pointer = at;
}
void AutoPlayer::MoveTo(Vec2 at) {
    if (glm::length(at - pointer) < 0.5f) return;
    ScriptedInput::Move(at, Time::frameCount() + 1);
    pointer = at;
}
void AutoPlayer::Release(Vec2 at) {
    ScriptedInput::Release(at, Time::frameCount() + 1);
    pointer = at;
}

// The finger goes down in the view's middle, noting where the view points:
// the drag that follows aims relative to that.
void AutoPlayer::PressAndHold(const Camera& cam) {
    pressAt = Vec2(Screen::width() * 0.5f, Screen::height() * 0.4f);
    const Vec3 e = cam.transform().localEulerAngles();
    pressPitch = Unwrap(e.x, kMinPitch, kMaxPitch);
    pressYaw = Unwrap(e.y, kMinYaw, kMaxYaw);
    Press(pressAt);
    pressTime = Time::time();
    phase = Phase::Holding;
}

Vec2 AutoPlayer::AimPoint(float yaw, float pitch) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float ratio = h / w;
    yaw = std::clamp(yaw, kMinYaw, kMaxYaw);
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    const float x = pressAt.x + (yaw - pressYaw) / (kSensitivity * kYawSpan) * w;
    const float y = pressAt.y - (pitch - pressPitch) / (ratio * kSensitivity * kPitchSpan) * h;
    return Vec2(std::clamp(x, 1.0f, w - 1), std::clamp(y, 1.0f, h - 1));
}

EnemyHealth* AutoPlayer::PickTarget(bool onlyComing, const EnemyZone* holdZone) const {
    Camera* cam = Camera::main();
    MoveController* rig = FindObjectOfType<MoveController>();
    if (!cam || !rig) return nullptr;
    const Vec3 eye = cam->transform().position();
    const Vec3 ahead = rig->transform().forward();
    EnemyHealth* best = nullptr;
    float bestDist = 1e9f;
    auto consider = [&](EnemyBehaviour* e, bool lastOfHeldZone, bool earlyOne) {
        EnemyHealth* h = e->EnemyHealth.Get();
        if (!h || h->IsDeath() || !e->gameObject().activeInHierarchy()) return;
        if (onlyComing && !IsComing(*e)) return;
        Vec3 d = h->transform().position() - eye;
        d.y = 0;
        const float dist = glm::length(d);
        if (dist > pressRange || dist < 0.2f) return;
        // Not what stands behind: the view turns 40 degrees each way and the
        // flick zone is wide, so anything up to beside the rig can be hit.
        if (VectorAngle(ahead, d) > 100.0f) return;
        // The zone's last enemy is spared while a flick would kill it.
        if (lastOfHeldZone && h->ShelbanHitCount <= 1.0f) return;
        // One about to punch comes first; then one that takes more than one
        // flick, a little ahead of its place: it walks back while the rest are fought.
        float rank = dist;
        if (dist < closeThreat)
            rank -= 100.0f;
        else if (earlyOne)
            rank -= earlyFirst;  // the one the rig waits for: once it is down the zone may end
        else if (h->ShelbanHitCount > 1.0f)
            rank -= toughFirst;
        if (rank < bestDist) best = h, bestDist = rank;
    };
    // Whatever comes near, from any zone: a body knocked into a later zone
    // can wake its enemies early.
    for (EnemyZone* z : EnemyZone::GetZones()) {
        const auto enemies = z->GetEnemies();
        const bool lastOne = z == holdZone && AliveCount(enemies) == 1;
        // While the rig waits for an early-woken enemy of a later zone, that
        // one is fought first: finishing the zone's own last two in one flick
        // would set the rig off past it.
        const bool early = holdZone && z != holdZone && !z->isDone;
        for (EnemyBehaviour* e : enemies) consider(e, lastOne, early && IsComing(*e));
    }
    return best;
}

int AutoPlayer::AliveCount(const std::vector<EnemyBehaviour*>& enemies) {
    int n = 0;
    for (EnemyBehaviour* e : enemies)
        if (EnemyHealth* h = e->EnemyHealth.Get(); h && !h->IsDeath() && e->gameObject().activeInHierarchy()) ++n;
    return n;
}

std::optional<Vec3> AutoPlayer::NextStop(const MoveController& rig) {
    LevelWayPoints* route = FindObjectOfType<LevelWayPoints>();
    if (!route) return std::nullopt;
    for (int i = rig.currentIndex + 1; i < route->SegmentCount(); ++i) {
        const std::vector<WayPoint*>* segment = route->GetMovePoints(i);
        if (segment && !segment->empty() && segment->back()->HasEnemyZone()) return segment->back()->GetPosition();
    }
    return std::nullopt;  // the elevator comes next
}

bool AutoPlayer::EarlyFoeOnTheWay(const EnemyZone* current) const {
    Camera* cam = Camera::main();
    MoveController* rig = FindObjectOfType<MoveController>();
    if (!cam || !rig) return false;
    const Vec3 here = rig->transform().position();
    const std::optional<Vec3> next = NextStop(*rig);
    // Beyond the next stop it is met there, face to face; only one the rig
    // would drive past on its way is waited for.
    float reachOfTheWay = next ? glm::length(Vec3(next->x - here.x, 0, next->z - here.z)) + wayMargin : 1e9f;
    const Vec3 eye = cam->transform().position();
    for (const LaterFoe& f : LaterZoneEnemies(current)) {
        EnemyBehaviour* e = f.enemy;
        EnemyHealth* h = f.health;
        PhysicBase* body = f.body;
        if (!(body && body->IsRagDoll) && !IsComing(*e)) continue;
        Vec3 d = h->transform().position() - eye;
        d.y = 0;
        const float dist = glm::length(d);
        if (dist <= reachOfTheWay && VectorAngle(rig->transform().forward(), d) <= 100.0f) {
            if (Log::Enabled() && Time::frameCount() % 60 == 0)
                FLICK_LOG("autoplay: waiting for " << e->name() << " at " << dist << " m at " << h->transform().position().x << "," << h->transform().position().z << " rig " << here.x << "," << here.z << ", ragdoll "
                                                   << (body && body->IsRagDoll) << " coming " << IsComing(*e));
            return true;
        }
    }
    return false;
}

std::vector<AutoPlayer::LaterFoe> AutoPlayer::LaterZoneEnemies(const EnemyZone* current) {
    std::vector<LaterFoe> foes;
    for (EnemyZone* z : EnemyZone::GetZones()) {
        if (z == current || z->isDone) continue;
        for (EnemyBehaviour* e : z->GetEnemies()) {
            EnemyHealth* h = e->EnemyHealth.Get();
            if (!h || h->IsDeath() || !e->gameObject().activeInHierarchy()) continue;
            foes.push_back({e, h, e->gameObject().GetComponent<PhysicBase>()});
        }
    }
    return foes;
}

std::vector<Vec3> AutoPlayer::LaterGroupFoes(const EnemyZone* current) {
    std::vector<Vec3> foes;
    for (const LaterFoe& f : LaterZoneEnemies(current))
        if (!(f.body && f.body->IsRagDoll) && !IsComing(*f.enemy)) foes.push_back(f.health->transform().position());
    return foes;
}

std::optional<float> AutoPlayer::ClearOfLaterGroupsYaw(const Quat& rig, const Vec3& target, float targetYaw) const {
    const Quat toRig = glm::inverse(rig);
    std::vector<float> bearings;  // rig-local, from the target
    for (const Vec3& f : LaterGroupFoes(EnemyZone::GetCurrentZone())) {
        const Vec3 local = toRig * (f - target);
        if (local.x * local.x + local.z * local.z > laterGroupRange * laterGroupRange) continue;
        bearings.push_back(std::atan2(local.x, local.z) * Rad2Deg);
    }
    auto clearance = [&bearings](float yaw) {
        float c = clearAngle;
        for (float b : bearings) c = std::min(c, std::abs(DeltaAngle(yaw, b)));
        return c;
    };
    const float straight = clearance(targetYaw);
    if (straight >= clearAngle) return std::nullopt;
    float best = targetYaw, bestClearance = straight;
    // Whole degrees outwards from the target's bearing: the first line that is clearest wins.
    for (int step = 1; step <= static_cast<int>(clearLeeway); ++step)
        for (const float side : {-1.0f, 1.0f}) {
            const float yaw = targetYaw + side * static_cast<float>(step);
            if (yaw < kMinYaw || yaw > kMaxYaw) continue;
            if (const float c = clearance(yaw); c > bestClearance + 0.01f) best = yaw, bestClearance = c;
        }
    if (best == targetYaw) return std::nullopt;
    return best;
}

bool AutoPlayer::BodyFlyingAtLaterGroup(const EnemyZone* current) const {
    const std::vector<Vec3> foes = LaterGroupFoes(current);
    if (foes.empty()) return false;
    for (EnemyZone* z : EnemyZone::GetZones())
        for (EnemyBehaviour* e : z->GetEnemies()) {
            if (!e->gameObject().activeInHierarchy()) continue;
            EnemyPhysic* body = e->gameObject().GetComponent<EnemyPhysic>();
            if (!body || !body->IsRagDoll || !body->IsFlyNow()) continue;
            // Any limb that meets a standing enemy fast enough knocks it over,
            // whatever the pelvis does: each limb is watched.
            for (Rigidbody* limb : body->GetRbs()) {
                const Vec3 v = limb->velocity();
                if (glm::length(v) <= PhysicBase::needForceToReact) continue;  // slower knocks nobody over
                const Vec3 level(v.x, 0, v.z);
                const Vec3 at = limb->transform().position();
                for (const Vec3& f : foes) {
                    const Vec3 d(f.x - at.x, 0, f.z - at.z);
                    const float dist = glm::length(d);
                    if (dist > laterGroupRange) continue;
                    // Right beside one it may tumble into it whichever way it goes.
                    if (dist <= knockReach) return true;
                    if (glm::length(level) >= 0.1f && VectorAngle(level, d) <= knockCone) return true;
                }
            }
        }
    return false;
}

ThrowedObject* AutoPlayer::IncomingObject() {
    Camera* cam = Camera::main();
    MoveController* rig = FindObjectOfType<MoveController>();
    if (!cam || !rig) return nullptr;
    const Vec3 eye = cam->transform().position();
    ThrowedObject* best = nullptr;
    float bestDist = 1e9f;
    for (ThrowedObject* t : FindObjectsOfType<ThrowedObject>()) {
        Rigidbody* rb = t->rb.Get();
        // Thrown and still on its way: it has touched nothing yet (a tutorial's
        // harmless objects are met all the same, as a learner would).
        const bool inFlight = t->Source && !t->startDestroy && !t->IsCanHit;
        if (!inFlight || !rb || rb->isKinematic()) continue;
        Vec3 d = t->transform().position() - eye;
        d.y = 0;
        const float dist = glm::length(d);
        if (dist > objectWatchRange || VectorAngle(rig->transform().forward(), d) > 100.0f) continue;
        Vec3 v = rb->velocity();
        v.y = 0;
        if (glm::dot(v, d) >= 0) continue;  // going away
        if (dist < bestDist) best = t, bestDist = dist;
    }
    return best;
}

void AutoPlayer::MeetObject(ThrowedObject& object) {
    Camera* cam = Camera::main();
    MoveController* rig = FindObjectOfType<MoveController>();
    if (!cam || !rig) return;
    const Vec3 eye = cam->transform().position();
    const Vec3 at = object.transform().position();
    const Vec3 local = glm::inverse(rig->transform().rotation()) * (at - eye);
    const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    const float yaw = std::atan2(local.x, local.z) * Rad2Deg;
    const float pitch = -std::atan2(local.y, horizontal) * Rad2Deg;
    if (phase == Phase::Idle) {
        PressAndHold(*cam);
        return;
    }
    MoveTo(AimPoint(yaw, pitch));
    // The swing lands kFlickImpactTime after the release (and a frame): let go
    // so that the object is then in the middle of the flick zone.
    Vec3 v = object.rb ? object.rb->velocity() : Vec3(0);
    v.y = 0;
    const float closing = glm::length(v);
    const float releaseAt = objectMeetDistance + closing * (content::kFlickImpactTime + 2 * Time::deltaTime());
    if (horizontal <= releaseAt && Time::time() - pressTime >= windUpSeconds) {
        FLICK_LOG("autoplay: flick at a thrown object " << horizontal << " m, closing at " << closing);
        Release(pointer);
        ++flicks;
        phase = Phase::Idle;
        target.Reset();
    }
}

bool AutoPlayer::IsComing(EnemyBehaviour& e) {
    if (PhysicBase* body = e.gameObject().GetComponent<PhysicBase>(); body && body->IsRagDoll) return false;
    MoveToTarget* walker = e.gameObject().GetComponent<MoveToTarget>();
    return walker && walker->IsHasTarget();
}

// A full skill at a zone with a crowd: press the skill button, as a person
// would, and wait while the super flick winds up.
bool AutoPlayer::EnemyBesideTheRig(EnemyZone& zone) const {
    MoveController* rig = FindObjectOfType<MoveController>();
    if (!rig) return false;
    const Vec3 here = rig->transform().position();
    for (EnemyBehaviour* e : zone.GetEnemies()) {
        ::EnemyHealth* h = e->EnemyHealth.Get();
        if (!h || h->IsDeath() || !e->gameObject().activeInHierarchy()) continue;
        Vec3 d = h->transform().position() - here;
        d.y = 0;
        if (glm::length(d) <= besideRange && VectorAngle(rig->transform().forward(), d) > besideBearing) return true;
    }
    return false;
}

bool AutoPlayer::BodyInTheAir(EnemyZone& zone) {
    for (EnemyBehaviour* e : zone.GetEnemies()) {
        ::EnemyHealth* h = e->EnemyHealth.Get();
        if (!h || h->IsDeath() || !e->gameObject().activeInHierarchy()) continue;
        PhysicBase* body = e->gameObject().GetComponent<PhysicBase>();
        if (body && body->IsRagDoll && body->IsFlyNow()) return true;
    }
    return false;
}

bool AutoPlayer::CloseOneOutOfReach() const {
    EnemyHealth* h = closeTarget.Get();
    Camera* cam = Camera::main();
    if (!h || h->IsDeath() || !cam || closeFlickAt < 0) return false;
    if (PhysicBase* body = h->gameObject().GetComponent<PhysicBase>(); body && body->IsRagDoll) return false;
    Vec3 d = h->transform().position() - cam->transform().position();
    d.y = 0;
    return glm::length(d) < closeThreat && Time::time() - closeFlickAt >= untouchedFor;
}

bool AutoPlayer::TryTheSkill(EnemyZone& zone, bool whateverTheCrowd) {
    if (Time::frameCount() < skillBusyUntil) return true;
    if (SkillManager::GetSkillCharge() < SkillManager::FullCharge) return false;
    SkillPanel* panel = SkillPanel::Instance();
    Button* button = panel ? panel->ButtonWidget() : nullptr;
    if (!button || !panel->Visible()) return false;
    int living = 0;
    for (EnemyBehaviour* e : zone.GetEnemies())
        if (::EnemyHealth* h = e->EnemyHealth.Get(); h && !h->IsDeath() && e->IsActive) ++living;
    if (living < 3 && !(whateverTheCrowd && living > 0)) return false;
    const Rect r = button->gameObject().GetComponent<RectTransform>()->screenRect();
    const Vec2 at(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    ScriptedInput::Press(at, Time::frameCount() + 1);
    ScriptedInput::Release(at, Time::frameCount() + 3);
    skillBusyUntil = Time::frameCount() + 240;  // the wind-up and the release, then fight on
    return true;
}

// On the start screen, an upgrade the balance pays for: the three types in
// turn, one step per showing.
bool AutoPlayer::TryAnUpgrade() {
    if (boughtThisShow) return false;
    UpgradesPanel* panel = UpgradesPanel::Instance();
    if (!panel || !panel->IsShown()) return false;
    const auto& items = panel->Items();
    if (items.empty()) return false;
    UpgradeItem* item = items[static_cast<size_t>(nextUpgrade % static_cast<int>(items.size()))].Get();
    if (!item || item->isMaxLevel) return false;
    const int level = PlayerUpgrades::GetUpgrade(item->upgradeType).Level;
    if (ScoreManager::GetTotalCoins() < UpgradesPanel::Price(level)) return false;
    const Rect r = item->gameObject().GetComponent<RectTransform>()->screenRect();
    const Vec2 at(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    ScriptedInput::Press(at, Time::frameCount() + 1);
    ScriptedInput::Release(at, Time::frameCount() + 3);
    boughtThisShow = true;
    ++nextUpgrade;
    return true;
}

// One press a person would make on a window over the start screen, or false
// when none is open. A claimable quest is claimed and its panel closed.
bool AutoPlayer::WorkTheWindows() {
    auto tap = [this](Component* c) {
        const Vec2 at = ui::ScreenCentre(c);
        Tap(at);
        return true;
    };
    if (RetentionWindow* w = RetentionWindow::Instance(); w && w->IsOpen()) {
        Button* b = w->ClaimButton();
        // The claim unwraps the gift; the window closes by itself.
        if (b && b->interactable()) return tap(b);
        return true;
    }
    if (RateGamePanel* r = RateGamePanel::Instance(); r && r->IsOpen()) {
        if (Button* star = r->Star(RateGamePanel::starCount - 1); star && r->Rating() != RateGamePanel::starCount)
            return tap(star);
        return tap(r->RateButtonWidget());
    }
    if (QuestPanel* q = QuestPanel::Instance(); q && q->IsOpen()) {
        QuestItem* item = q->Item();
        Button* get = item ? item->getButton.Get() : nullptr;
        if (get && get->gameObject().activeInHierarchy() && get->interactable()) return tap(get);
        return tap(q->CloseButtonWidget());
    }
    if (QuestButton* qb = QuestButton::Instance(); qb && qb->Visible() && QuestManager::Claimable())
        return tap(qb->ButtonWidget());
    return false;
}

void AutoPlayer::Tap(Vec2 at) {
    ScriptedInput::Press(at, Time::frameCount() + 1);
    ScriptedInput::Release(at, Time::frameCount() + 3);
    lastTapFrame = Time::frameCount();
}

bool AutoPlayer::TapThroughScreens() {
    // A person takes a moment to read a screen; so does the built-in player.
    const bool rested = Time::frameCount() > lastTapFrame + 45;
    if (StartLevelPanel* start = StartLevelPanel::Instance(); start && start->IsShown()) {
        x3Asked = false;
        if (!rested) return true;
        if (WorkTheWindows()) return true;
        if (TryAnUpgrade()) {
            lastTapFrame = Time::frameCount();
            return true;
        }
        // At TAP TO PLAY, low on the screen: the upgrade cards sit across the middle.
        if (ui::Tappable(start->TapArea()))
            Tap(start->TapText() ? ui::ScreenCentre(start->TapText())
                                 : Vec2(Screen::width() * 0.5f, Screen::height() * 0.15f));
        return true;
    }
    boughtThisShow = false;
    GameOverPanel* end = GameOverPanel::Instance();
    if (!end || !end->IsOpen() || !end->IsReviveOffer()) reviveChosen = false;
    if (!end || !end->IsOpen()) return false;
    if (!rested || ApplovinManager::IsShowAdNow() || end->Group()->alpha() < 0.95f) return true;
    const bool adReady = ApplovinManager::CanShowRewardedAd();
    if (end->IsReviveOffer()) {
        // Revive when an advertisement is ready; otherwise let the offer run out.
        // A person does not always sit through one: the choice is made once per offer.
        if (!reviveChosen) {
            reviveChosen = true;
            takeRevive = !human || std::bernoulli_distribution(reviveChance)(humanRandom);
            FLICK_LOG("autoplay: revive offered, " << (takeRevive ? "taken" : "declined"));
        }
        if (takeRevive && adReady && ui::Tappable(end->ReviveButton())) Tap(ui::ScreenCentre(end->ReviveButton()));
        return true;
    }
    if (ui::Tappable(end->RestartButtonWidget())) {
        Tap(ui::ScreenCentre(end->RestartButtonWidget()));
        return true;
    }
    // The triple offer once, when an advertisement can pay it; then go on.
    if (!x3Asked && adReady && ui::Tappable(end->X3Button())) {
        x3Asked = true;
        Tap(ui::ScreenCentre(end->X3Button()));
        return true;
    }
    if (ui::Tappable(end->TapButton())) Tap(Vec2(Screen::width() * 0.5f, Screen::height() * 0.6f));
    return true;
}

void AutoPlayer::Update() {
    // The shop and the skin offers first: they sit over the start and end screens.
    if (TapScreens()) {
        lastTapFrame = Time::frameCount();
        if (phase == Phase::Holding) Release(pointer);
        phase = Phase::Idle;
        return;
    }
    if (TapThroughScreens()) {
        if (phase == Phase::Holding) Release(pointer);
        phase = Phase::Idle;
        return;
    }
    if (!GameManager::IsGameStarted || PlayerDeath::IsDead()) {
        if (distraction.Active()) distraction.End();  // killed, the person looks back (at the revive offer)
        if (phase == Phase::Holding) Release(pointer);
        phase = Phase::Idle;
        return;
    }
    const bool speedLevel = GameManager::BonusLevelType == BonusLevelType::Speed;
    MoveController* rig = FindObjectOfType<MoveController>();
    Camera* cam = Camera::main();
    if (!rig || !cam) return;
    EnemyZone* zone = EnemyZone::GetCurrentZone();
    const bool fighting = zone && zone->IsActivated() && !zone->isDone;
    // No flick lands while the rig moves between zones.
    if (!speedLevel && rig->IsMoving()) {
        if (phase == Phase::Holding) Release(pointer);
        phase = Phase::Idle;
        return;
    }
    // A person who looks away does nothing until looking back.
    if (!speedLevel && LooksAway(zone, fighting)) {
        if (phase == Phase::Holding) Release(pointer);
        phase = Phase::Idle;
        return;
    }
    // Once the zone is cleared, in the moment before the rig sets off, only
    // an enemy already coming for the player is fought.
    const bool onTheWay = !speedLevel && !fighting;
    // An enemy of a later zone knocked over early stands up and comes for
    // the rig; were the zone cleared now, the rig would drive past it and it
    // would punch from behind, out of reach. So while one is on the way
    // ahead the zone's last enemy is not killed (a punch or two is the lesser
    // harm), holding the rig here until the early one is dealt with - for a
    // while, and never at the cost of the player's last hit.
    const EnemyZone* holdZone = nullptr;
    const bool earlyFoe = fighting && !speedLevel && EarlyFoeOnTheWay(zone);
    if (earlyFoe) {
        if (holdSince < 0) holdSince = Time::time();
        PlayerDeath* player = PlayerDeath::Instance();
        if (Time::time() - holdSince < maxHoldSeconds && player && player->health > 1) holdZone = zone;
    } else {
        holdSince = -1;
    }
    // A body flung from here still flies at a later group: the zone is not
    // cleared under it, so whatever it knocks over wakes while the rig stands.
    const bool bodyFlying = fighting && !speedLevel && !human && BodyFlyingAtLaterGroup(zone);
    if (bodyFlying && !bodyHold) {
        PlayStats::Count("laterGroupHolds");
        FLICK_LOG("autoplay: a body flies at a later group, the zone's last enemy is spared");
    }
    bodyHold = bodyFlying;
    if (bodyFlying && !holdZone)
        if (PlayerDeath* player = PlayerDeath::Instance(); player && player->health > 1) holdZone = zone;
    // The super flick clears the whole zone at once: never while an early foe
    // is on its way, or the rig would set off and meet it side by side. It is
    // the one answer to an enemy of the zone that stands (or lies) right
    // beside or behind the rig, where no flick reaches; and it saves standing
    // about while the zone's last enemies walk back from far away.
    if (!speedLevel && fighting && !earlyFoe) {
        // Out of the flick's way too is one standing right in front that the
        // flicks go through: it came into the flick zone while the rig was
        // still driving up, and a swing strikes only what comes in while the
        // rig stands. A person first watches where a body in the air comes
        // down (a rocketing jetpacker, one hanging in an electric box) before
        // pressing the skill.
        const bool beside = EnemyBesideTheRig(*zone) || CloseOneOutOfReach();
        const bool waiting = !beside && IdleMeter::IdleNow() && !(human && BodyInTheAir(*zone));
        if ((beside || waiting) && phase == Phase::Holding && SkillManager::GetSkillCharge() >= SkillManager::FullCharge) {
            Release(pointer);  // let the flick go: the skill button needs the finger
            phase = Phase::Idle;
            return;
        }
        if (phase == Phase::Idle && TryTheSkill(*zone, beside || waiting)) return;
    }

    // A thrown object on its way in comes first: met in the flick zone it
    // flies back at its thrower; let through it costs a hit.
    if (!speedLevel)
        if (ThrowedObject* object = IncomingObject()) {
            MeetObject(*object);
            return;
        }

    // The nearest threat, chosen afresh every frame: a flicked enemy flies
    // off while others keep coming.
    EnemyHealth* t = PickTarget(onTheWay, holdZone);
    if (!t && onTheWay) {
        if (phase == Phase::Holding) Release(pointer);
        phase = Phase::Idle;
        return;
    }
    if (!t) {
        if (phase == Phase::Holding && Time::time() - pressTime > 2.0) {
            Release(pointer);  // nothing left to hit: let go
            phase = Phase::Idle;
        }
        return;
    }
    target = t;

    // Where the view must point: the target's chest, in the rig's own frame.
    const Vec3 eye = cam->transform().position();
    const Vec3 aimAt = t->transform().position() + Vec3(0, 1.0f, 0);
    const Vec3 local = glm::inverse(rig->transform().rotation()) * (aimAt - eye);
    const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    const float yaw = std::atan2(local.x, local.z) * Rad2Deg;
    const float pitch = -std::atan2(local.y, horizontal) * Rad2Deg;
    const float reach = speedLevel ? speedStrikeFar : strikeFar;

    if (phase == Phase::Idle) {
        // While the route turns the view back to the front it follows no drag
        // (and takes the finger's place afresh afterwards): press after that,
        // except on a bonus run, where there is no time to wait.
        const HandControllerNew* view = cam->gameObject().GetComponent<HandControllerNew>();
        if (view && view->blockControll && horizontal >= closeThreat && !speedLevel) return;
        PressAndHold(*cam);
        DrawSlip();
        return;
    }
    if (Log::Enabled() && Time::frameCount() % 20 == 0)
        FLICK_LOG("autoplay: holding " << t->name() << " at " << horizontal << " m yaw " << yaw << " since "
                                       << (Time::time() - pressTime));
    // Aimed at the target's bearing with the view tipped fully down: the
    // struck body is driven into the floor close by instead of sailing on
    // into the groups of later zones and waking them early.
    float aimPitch = kMaxPitch - slip.pitchError;
    float aimYaw = yaw + slip.yawError;
    // The flawless player sends the body clear of the later groups; one
    // about to punch is struck at once, straight at it (the view has no time
    // to come round to a turned aim before that swing).
    bool clearShot = false;
    if (!human && !speedLevel && horizontal >= closeThreat)
        if (const std::optional<float> clear = ClearOfLaterGroupsYaw(rig->transform().rotation(), t->transform().position(), yaw)) {
            clearShot = true;
            aimYaw = *clear;
        }
    // A person sends the body into a prop when one lines up behind it.
    propShot = false;
    if (human && !speedLevel)
        if (const std::optional<float> line = PropShotYaw(rig->transform().rotation(), t->transform().position(), yaw)) {
            propShot = true;
            aimYaw = *line + slip.yawError;
            aimPitch = propShotPitch - slip.pitchError;
        }
    MoveTo(AimPoint(aimYaw, aimPitch));
    // Wait for the wind-up and for the view, which eases after the finger,
    // to come round to the aim; unless the enemy is about to punch. A bonus
    // run never stops, so there it strikes as the enemy comes into reach
    // (its flick zone sits further ahead and the enemies wait on the route).
    const Vec3 e = cam->transform().localEulerAngles();
    const float viewYaw = Unwrap(e.y, kMinYaw - 30, kMaxYaw + 30), viewPitch = Unwrap(e.x, kMinPitch - 30, kMaxPitch + 30);
    const bool onAim = speedLevel || (std::abs(viewYaw - std::clamp(aimYaw, kMinYaw, kMaxYaw)) < aimTolerance &&
                                      std::abs(viewPitch - aimPitch) < aimTolerance);
    const bool threat = horizontal < closeThreat;
    const double held = Time::time() - pressTime;
    const bool woundUp = (held >= windUpSeconds && onAim) || held >= windUpSeconds + maxAimWait || threat;
    // A person judges the reach by eye and lets go a moment after seeing it.
    const bool judgedInReach = horizontal <= reach + slip.reachError && horizontal >= strikeNear;
    bool reacted = true;
    if (human) {
        if (!judgedInReach)
            inReachSince = -1;
        else if (inReachSince < 0)
            inReachSince = Time::time();
        reacted = judgedInReach && Time::time() - inReachSince >= slip.reaction;
    }
    if (woundUp && judgedInReach && reacted) {
        FLICK_LOG("autoplay: flick at " << t->name() << " " << horizontal << " m, yaw " << yaw << " pitch " << pitch
                                         << (propShot ? " into a prop" : "") << (clearShot ? " clear of a later group" : ""));
        Release(pointer);
        ++flicks;
        // A flick at one about to punch: if it still stands there a moment
        // later, the swing went through it.
        if (threat && closeTarget.Get() != t) {
            closeTarget = t;
            closeFlickAt = Time::time();
        }
        if (clearShot) {
            ++clearShots;
            PlayStats::Count("clearShots");
        }
        if (propShot) {
            ++propShots;
            PlayStats::Count("propShots");
        }
        phase = Phase::Idle;
        target.Reset();
    }
}
