#pragma once
// The built-in player (--autoplay): plays through the same pointer path a
// person uses. It taps the start screen and its way through the end screen
// (the triple offer when an advertisement is ready, revive when offered and
// ready, restart after a loss, then continue); at a zone it picks the nearest
// living enemy in reach of the view, presses (the wind-up), drags to turn the
// view towards it within the aiming limits (tipped down, so struck bodies
// land close), and releases when the enemy is in the flick zone; on a speed
// level it does the same on the run. A thrown object on its way in comes
// first: it winds up aimed at it and releases so that the swing meets it in
// the flick zone, sending it back at its thrower. An enemy of a later zone
// woken early is met before the rig moves on past it. It reads nothing a player could not
// see except object positions.
// Between levels it visits the shop every few levels and puts on a skin it
// can newly unlock (watching the advertisements), and takes the offers. At the
// reward roll it takes the won card and rolls once more when an advertisement is ready.
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Camera;
}
class EnemyBehaviour;
class EnemyZone;
class MoveController;
class EnemyHealth;
class PhysicBase;
class ThrowedObject;

class AutoPlayer : public engine::Behaviour {
public:
    // Creates the player on an object that survives scene loads.
    static AutoPlayer* Install();

    void Update() override;

    // Plays with a person's slips from now on: each flick waits a reaction
    // time after its target comes into reach, and is aimed off in bearing,
    // in tilt and in the distance it is judged at. The slips are drawn from
    // the player's own random stream (seeded here), never from the game's,
    // so they change nothing else the seed decides. A person also chooses, offer
    // by offer, whether to revive (reviveChance), and now and then looks away
    // (distractionChance).
    void PlayLikeAPerson(uint64_t seed);
    bool PlaysLikeAPerson() const { return human; }

    // The ranges a person's slips are drawn from (uniformly, one set per flick).
    static constexpr double minReaction = 0.2, maxReaction = 0.6;  // seconds from "in reach" to the release
    static constexpr float maxYawError = 22.0f;                    // degrees either side of the target's bearing
    static constexpr float maxPitchError = 8.0f;                   // degrees less tipped down than meant
    static constexpr float minReachError = -0.4f, maxReachError = 0.8f;  // metres: released that much too late/early
    // A person takes the revive offer (an advertisement) this often, and otherwise
    // lets it run out, loses the level and plays it again.
    static constexpr double reviveChance = 0.5;

    // A person's attention wanders now and then: at this share of the stops,
    // once a lull comes in the fight there (nothing in reach to flick), the
    // person looks away for minDistraction to maxDistraction seconds and does
    // nothing, until then or until a punch lands (which brings the person back
    // at once). Where the zone's enemies cannot come at the rig, the stop's
    // idle timer clears the zone meanwhile. Drawn once per stop, on a normal level.
    static constexpr double distractionChance = 0.06;
    static constexpr double minDistraction = 15.0, maxDistraction = 25.0;
    // A person's wandering attention at one stop.
    struct Distraction {
        double length = 0;      // seconds the person will look away once a lull comes (0: not at this stop)
        double until = 0;       // game time the look away ends (0: not looking away)
        int hitsAtStart = 0;    // hits taken in the level when the person looked away
        // A new stop: whether the person's attention wanders there, and for how long.
        void Draw(std::mt19937_64& random);
        // One frame at the stop: true while the person looks away. It starts in
        // a lull and ends when its time is up or a hit lands; once over, not
        // again at this stop.
        bool Step(double now, bool lull, int hitsTaken);
        // Looks back at once (the player was killed, the stop is over).
        void End() { length = until = 0; }
        bool Active() const { return until > 0; }
    };
    // Stops at which the person looked away so far.
    int distractions = 0;

    struct Slip {
        double reaction = 0;
        float yawError = 0, pitchError = 0, reachError = 0;
    };
    // The slip drawn for the flick being aimed now (all zero for the flawless player).
    const Slip& CurrentSlip() const { return slip; }

    // A person's shots at the props: a body flicked from where it stands along
    // a line through an electric box, a fan, a pane or wall, or an extinguisher
    // (one still there) is sent into it. The line is taken when it runs within
    // propShotLineUp degrees of the target's own bearing (so the flick still
    // meets the target), the prop lies propShotNear to propShotRange metres
    // beyond it and no more than propShotDrop below or propShotRise above it;
    // the view is then held level (propShotPitch) so the body carries.
    static constexpr float propShotLineUp = 15.0f;
    static constexpr float propShotNear = 0.5f, propShotRange = 8.0f;
    static constexpr float propShotDrop = 1.5f, propShotRise = 2.5f;
    static constexpr float propShotPitch = 0.0f;
    struct PropSpot {
        engine::Ref<engine::Behaviour> prop;
        engine::Vec3 position{0};
    };
    // The rig-local bearing (degrees) of the line from a target at `target`
    // (whose own bearing is targetYaw) through the nearest prop that lines up.
    std::optional<float> PropShotYaw(const engine::Quat& rig, const engine::Vec3& target, float targetYaw);
    // Flicks aimed at a prop so far.
    int propShots = 0;

    // An enemy of a zone not yet reached that is awake early (knocked over,
    // or back on its feet and walking) ahead of the rig, no further than a
    // little past its next stop (where it would meet the rig on the way).
    bool EarlyFoeOnTheWay(const EnemyZone* current) const;

    // Keeping the later groups asleep. A flung body, alive or dead, knocks
    // over every standing enemy it meets while it still flies (a dead one for
    // a moment after its death); one knocked over stands up and comes for the
    // rig, and if that happens once the zone is cleared it meets the rig on
    // the drive or is passed by it. So the flawless player aims each flick so
    // that the body leaves the line of any standing enemy of a later zone,
    // and spares the zone's last enemy while a body still flies at one (once
    // it has landed, whatever it woke is fought here before the rig moves on).
    //
    // The rig-local bearing (degrees) to flick a target at `target` (whose own
    // bearing is targetYaw) so that its body flies clear of the standing
    // enemies of later zones within laterGroupRange of it: the line within
    // clearLeeway of the target's bearing (the flick zone is wide enough to
    // still strike it) that passes furthest from them, the nearest such line
    // to the target's bearing when several are equally clear; nullopt when
    // none lies within clearAngle of the straight flick.
    std::optional<float> ClearOfLaterGroupsYaw(const engine::Quat& rig, const engine::Vec3& target,
                                               float targetYaw) const;
    // A flung body with a limb still moving fast enough to knock one over, within
    // laterGroupRange of a standing enemy of a later zone and heading its way
    // (within knockCone of its flight, or nearer than knockReach whichever way).
    bool BodyFlyingAtLaterGroup(const EnemyZone* current) const;
    static constexpr float laterGroupRange = 20.0f;  // metres from the body
    static constexpr float clearLeeway = 22.0f;      // degrees off the target's bearing a flick may be aimed
    static constexpr float clearAngle = 45.0f;       // degrees off the line beyond which a body passes clear
    static constexpr float knockReach = 1.5f;        // metres from a foe at which a moving body may tumble into it any way
    static constexpr float knockCone = 60.0f;        // degrees off its flight a flying body is taken to head for a foe
    // Flicks turned off their target's bearing to keep a later group asleep.
    int clearShots = 0;

    // Flicks asked for so far (for the report and tests).
    int flicks = 0;

    // Distances from the camera (horizontal, metres).
    static constexpr float pressRange = 6.0f;      // start the wind-up and aim
    static constexpr float strikeNear = 0.0f;      // the flick zone reaches back to the hand
    static constexpr float strikeFar = 2.8f;       // release at or inside this
    static constexpr float speedStrikeFar = 3.3f;  // on a speed level the zone sits further ahead
    static constexpr float windUpSeconds = 0.15f;
    static constexpr float closeThreat = 1.3f;  // nearer than this: flick at once
    static constexpr float aimTolerance = 2.0f;  // degrees the view may still lag the aim at a release
    static constexpr double maxAimWait = 0.15;   // longest wait for the view after the wind-up
    static constexpr double maxHoldSeconds = 10.0;  // longest wait for an early-woken enemy
    static constexpr float wayMargin = 6.0f;        // how far past the next stop it still lies in the way
    static constexpr float besideRange = 1.6f;      // metres from the rig: about to punch
    static constexpr float besideBearing = 55.0f;   // degrees off the heading: out of the flick zone's way
    static constexpr float earlyFirst = 4.0f;       // metres nearer an early-woken enemy of a later zone is taken for, while it is waited for
    static constexpr double untouchedFor = 0.5;     // seconds after a flick at one about to punch that it still stands: out of the flick's reach
    static constexpr float toughFirst = 1.0f;       // metres nearer an enemy of more than one hit is taken for
    // Thrown objects: watched from this far (horizontal metres from the eye), and
    // released at when the swing (kFlickImpactTime after the release) meets them
    // this far ahead, in the middle of the flick zone.
    static constexpr float objectWatchRange = 7.0f;
    static constexpr float objectMeetDistance = 1.7f;

private:
    enum class Phase { Idle, Holding };
    // The nearest living enemy in reach ahead; with onlyComing, only one on
    // its feet and walking at the player; never the last enemy of holdZone
    // while a flick would kill it.
    EnemyHealth* PickTarget(bool onlyComing, const EnemyZone* holdZone) const;
    static bool IsComing(EnemyBehaviour& e);
    // The nearest thrown object still dangerous and coming at the rig, within objectWatchRange ahead.
    static ThrowedObject* IncomingObject();
    // Holds the wind-up aimed at an incoming object and releases as it reaches the flick zone.
    void MeetObject(ThrowedObject& object);
    static int AliveCount(const std::vector<EnemyBehaviour*>& enemies);
    static std::optional<engine::Vec3> NextStop(const MoveController& rig);
    // The living enemies of the zones not yet cleared other than `current`.
    struct LaterFoe {
        EnemyBehaviour* enemy;
        EnemyHealth* health;
        PhysicBase* body;  // may be null
    };
    static std::vector<LaterFoe> LaterZoneEnemies(const EnemyZone* current);
    // Where the standing enemies of the zones after `current` are (asleep or
    // waiting their turn: not flung, not walking at the rig).
    static std::vector<engine::Vec3> LaterGroupFoes(const EnemyZone* current);
    bool bodyHold = false;  // the zone's last enemy is spared while a body flies at a later group
    // Presses the skill button when it is charged: at a crowd of three or
    // more, or whatever the crowd when asked to.
    bool TryTheSkill(EnemyZone& zone, bool whateverTheCrowd = false);
    // An enemy of the zone alive right beside or behind the rig, out of the flick's way.
    bool EnemyBesideTheRig(EnemyZone& zone) const;
    // A living enemy of the zone in the air: flying, rocketing, or hanging in
    // an electric box (not one come to rest on the floor).
    static bool BodyInTheAir(EnemyZone& zone);
    // The enemy about to punch that a flick was released at untouchedFor
    // seconds ago still stands within closeThreat, on its feet: the flick zone
    // does not strike it (it came in while the rig drove up).
    bool CloseOneOutOfReach() const;
    bool TryAnUpgrade();
    // The start screen's windows: collect the daily gift, claim a quest, rate, close.
    bool WorkTheWindows();
    // Pointer position that asks the view to turn to the given local yaw and pitch.
    engine::Vec2 AimPoint(float yaw, float pitch) const;
    void Press(engine::Vec2 at);
    void PressAndHold(const engine::Camera& cam);
    void MoveTo(engine::Vec2 at);
    void Release(engine::Vec2 at);
    // The screens between levels (AutoPlayerScreens.cpp): true while one has the player's attention.
    bool TapScreens();
    void Tap(engine::Button* button);
    engine::Button* NextShopTap();
    void Tap(engine::Vec2 at);
    // Taps through the start and end screens; true while one is up.
    bool TapThroughScreens();

    void DrawSlip();
    // Decides, once per stop, whether the person's attention wanders there,
    // and keeps the pause going; true while the person looks away.
    bool LooksAway(const EnemyZone* zone, bool fighting);

    bool human = false;
    std::vector<PropSpot> props;  // the level scene's props (PropShotYaw)
    size_t propsOfRecord = static_cast<size_t>(-1);
    bool propShot = false;  // the flick being aimed now goes at a prop
    std::mt19937_64 humanRandom;
    Slip slip;
    double inReachSince = -1;  // when the target came into the reach it is judged at (a person's flick)
    const EnemyZone* distractionDrawnFor = nullptr;  // the stop `distraction` was drawn for
    Distraction distraction;

    Phase phase = Phase::Idle;
    engine::Ref<EnemyHealth> target;
    engine::Vec2 pressAt{0};
    engine::Vec2 pointer{0};
    float pressYaw = 0, pressPitch = 0;
    double pressTime = 0;
    uint64_t lastTapFrame = 0;
    bool x3Asked = false;  // the triple offer was taken on this end screen
    bool reviveChosen = false, takeRevive = true;  // the choice made for the revive offer now up
    double holdSince = -1;
    engine::Ref<EnemyHealth> closeTarget;  // the last one about to punch a flick was released at
    double closeFlickAt = -1;              // when the first flick at it was released
    uint64_t skillBusyUntil = 0;
    uint64_t screenTapAt = 0;
    uint64_t startShownAt = 0;
    int shopVisitLevel = -1;
    int shopTaps = 0;
    bool boughtThisShow = false;
    bool rollRerolled = false;  // the reward roll now open was rolled again once
    int nextUpgrade = 0;
};
