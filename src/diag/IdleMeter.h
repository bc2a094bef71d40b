#pragma once
// Time the player stands at a stop with nothing to flick, for the run report
// (`idleSeconds` of a level's play record): the rig stands at a zone that is
// awake and not yet cleared, the player is alive, and no enemy on its feet is
// within flick reach. A designer reads it as the pacing of a level: enemies
// flicked far away that take long to walk back, or a group placed too deep.
// Counted in every run (a few distance checks a frame), with or without the
// built-in player.
#include "platform/core/Component.h"

class EnemyZone;

class IdleMeter : public engine::Behaviour {
public:
    // Creates the meter on an object that survives scene loads (once).
    static IdleMeter* Install();

    // How far from the view (horizontally, metres) an enemy may stand and be
    // flicked now: the far edge of the flick zone ahead of the view.
    static constexpr float flickReach = 6.0f;
    // The view turns 40 degrees each way and the flick zone is wide: an enemy
    // up to this bearing off the rig's heading can be flicked.
    static constexpr float flickBearing = 75.0f;

    // True while the player stands at a stop with nothing in reach (this frame).
    static bool IdleNow();

    void Update() override;

private:
    // The stop being measured, for the log's line per stop.
    const EnemyZone* zone = nullptr;
    int zoneIndex = 0;
    double zoneIdle = 0, zoneSeconds = 0;
};
