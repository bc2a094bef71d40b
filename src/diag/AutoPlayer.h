#pragma once
// The built-in player (--autoplay): plays through the same pointer path a
// person uses. It taps the start screen; at a zone it picks the nearest
// living enemy in reach of the view, presses (the wind-up), drags to aim the
// view at it within the aiming limits, and releases when the enemy is in the
// flick zone; on a speed level it does the same on the run. It reads nothing
// a player could not see except object positions. Between levels it visits
// the shop every few levels and puts on a skin it can newly unlock (watching
// the advertisements), and takes the trial hand the start screen offers.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
}
class EnemyHealth;
class EnemyZone;

class AutoPlayer : public engine::Behaviour {
public:
    // Creates the player on an object that survives scene loads.
    static AutoPlayer* Install();

    void Update() override;

    // Flicks asked for so far (for the report and tests).
    int flicks = 0;

    // Distances from the camera (horizontal, metres).
    static constexpr float pressRange = 6.0f;      // start the wind-up and aim
    static constexpr float strikeNear = 0.0f;      // the flick zone reaches back to the hand
    static constexpr float strikeFar = 2.8f;       // release at or inside this
    static constexpr float speedStrikeFar = 3.3f;  // on a speed level the zone sits further ahead
    static constexpr float windUpSeconds = 0.15f;
    static constexpr float closeThreat = 1.3f;  // nearer than this: flick at once

private:
    enum class Phase { Idle, Holding };
    EnemyHealth* PickTarget(bool speedLevel) const;
    bool TryTheSkill(EnemyZone& zone);
    // Pointer position that asks the view to turn to the given local yaw and pitch.
    engine::Vec2 AimPoint(float yaw, float pitch) const;
    void Press(engine::Vec2 at);
    void MoveTo(engine::Vec2 at);
    void Release(engine::Vec2 at);
    // The screens between levels (AutoPlayerScreens.cpp): true while one has the player's attention.
    bool TapScreens();
    void Tap(engine::Button* button);
    engine::Button* NextShopTap();

    Phase phase = Phase::Idle;
    engine::Ref<EnemyHealth> target;
    engine::Vec2 pressAt{0};
    engine::Vec2 pointer{0};
    float pressYaw = 0, pressPitch = 0;
    double pressTime = 0;
    uint64_t lastTapFrame = 0;
    bool tappedThisShow = false;
    uint64_t skillBusyUntil = 0;
    uint64_t screenTapAt = 0;
    uint64_t startShownAt = 0;
    int shopVisitLevel = -1;
    int shopTaps = 0;
};
