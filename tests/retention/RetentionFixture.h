#pragma once
// A run of the game's services with the player's store in memory, the day
// pinned, and a player in the scene (alive unless a test kills it).
#include "combat/PlayerDeath.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/time/WallDate.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

class RetentionFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::App::SetDataDir(dir.path() / "data");
        StockManager::Initialization();
        Today(2026, 3, 5);
    }
    static void Today(int y, int m, int d) { engine::WallDate::Pin(engine::CalendarDate{y, m, d}); }
    static void Prepare(int level, BonusLevelType bonus = BonusLevelType::None) {
        LevelsManager::SetCurrentLevel(level);
        GameManager::BonusLevelType = bonus;
        GameManager::OnPrepareLevel.Invoke(level);
    }
    PlayerDeath* Player() {
        if (!player) player = engine::GameObject::Create("Rig")->AddComponent<PlayerDeath>();
        return player;
    }
    testutil::TempDir dir;
    PlayerDeath* player = nullptr;
};
