#pragma once
// The level progress bar. Until the bar itself is built, no instance exists
// in the interface and zone completion skips the update, as it does whenever
// the bar is missing.
#include "platform/core/Component.h"
#include "platform/core/World.h"

class LevelProgressPanel : public engine::Behaviour {
public:
    static LevelProgressPanel* Instance() { return engine::FindObjectOfType<LevelProgressPanel>(); }
    virtual void UpdatePanel(int zones, int zonesEnded) {
        total = zones;
        ended = zonesEnded;
    }
    int total = 0, ended = 0;
};
