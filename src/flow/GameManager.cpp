#include "flow/GameManager.h"

#include <cmath>

#include "ads/ApplovinManager.h"
#include "combat/EnemyZone.h"
#include "combat/PlayerDeath.h"
#include "diag/FPSDisplay.h"
#include "diag/PlayStats.h"
#include "flow/ApplicationLoader.h"
#include "flow/LevelsManager.h"
#include "flow/PauseManager.h"
#include "platform/app/App.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "save/SaveLoadDataManager.h"
#include "ui/GameOverPanel.h"
#include "ui/StartLevelPanel.h"

using namespace engine;

void GameManager::LoadSave() {
    isLoaded = true;
    ApplicationLoader::SaveEvent::Remove(&GameManager::Save);
    ApplicationLoader::SaveEvent::Add(&GameManager::Save);
    try {
        auto saved = Save::SaveLoadDataManager::Load<std::optional<LevelResult>>(LevelResult::SaveKey);
        // Only the result of the level just before the current one, from this
        // version of the game, still says what comes next.
        if (saved && saved->Version == App::Version() && LevelsManager::CurrentLevel() == saved->Level + 1)
            levelResult = *saved;
    } catch (const std::exception& e) {
        FLICK_LOG("cannot restore the level result: " << e.what());
    }
}

void GameManager::PrepareLevel() {
    if (!isLoaded) LoadSave();
    OnBeforeSceneLoad.Invoke(LevelsManager::CurrentLevel());
    SceneManager::sceneLoaded.AddUnique(&sceneLoadedKey, [](const std::string& name) { OnSceneLoaded(name); });
    BonusLevelType = (levelResult && levelResult->NextLevelBonus) ? ::BonusLevelType::Speed : ::BonusLevelType::None;
    std::string scene = LevelsManager::GetLevelSceneName();
    if (scene.empty()) {
        BonusLevelType = ::BonusLevelType::None;
        scene = LevelsManager::GetLevelSceneName();
    }
    // The level just lost, played again: the restart on the end screen (or the pause overlay).
    if (levelResult && !levelResult->IsComplete && levelResult->Level == LevelsManager::CurrentLevel() &&
        levelResult->LevelName == scene)
        PlayStats::Count("replays");
    FLICK_LOG("prepare level " << LevelsManager::CurrentLevel() << " scene " << scene);
    SceneManager::LoadSceneAsync(scene);
}

void GameManager::OnSceneLoaded(const std::string& sceneName) {
    const int level = LevelsManager::CurrentLevel();
    if (sceneName != LevelsManager::GetLevelSceneName()) return;
    PauseManager::Unpause();
    SceneManager::sceneLoaded.Remove(&sceneLoadedKey);
    // The level is prepared: it may finish once from now on, normally after
    // the tap, but a debug control can also finish it from the start screen
    // (its time then counts from here). A finish that arrives while the scene
    // is still loading belongs to the level that has already finished.
    levelFinished = false;
    levelStartTime = LevelClock();
    OnPrepareLevel.Invoke(level);
    StartLevelPanel::ShowPanel([] { OnTap(); });
    FPSDisplay::StartWriteFPS();
}

double GameManager::LevelClock() { return levelTimeOnWallClock ? UnixTime::TimeSeconds() : Time::time(); }

void GameManager::OnTap() {
    levelStartTime = LevelClock();
    OnStartLevel.Invoke(LevelsManager::CurrentLevel());
    IsGameStarted = true;
}

void GameManager::FinishLevel() {
    // The elevator's scheduled finish and a debug control (or a death and a
    // debug key) can both arrive for one level; only the first one counts.
    if (levelFinished) return;
    levelFinished = true;
    IsGameStarted = false;
    OnFinishLevel.Invoke(LevelsManager::CurrentLevel());

    LevelResult r;
    r.Level = LevelsManager::CurrentLevel();
    r.LevelName = LevelsManager::GetLevelSceneName();
    PlayerDeath* death = FindObjectOfType<PlayerDeath>();
    r.IsComplete = !(death && death->isDead);
    r.LevelNameIndex = LevelsManager::GetLevelNameIndex();
    r.NextLevelBonus = r.IsComplete && LevelsManager::IsNextLevelBonus();
    r.LevelTime = static_cast<int>(std::trunc(LevelClock() - levelStartTime));
    const FPSDisplay::Samples fps = FPSDisplay::GetFPS();
    r.FPS_perc1 = fps.perc1;
    r.FPS_perc5 = fps.perc5;
    r.FPS_avg = fps.avg;
    r.ReceiveDollars = LevelsManager::GetSoftCount();
    r.Version = App::Version();
    if (!r.IsComplete) {
        r.KilledByEnemyType = death->KillByEnemyType;
        r.KilledByEnemyId = death->KillByEnemyID;
        if (EnemyZone* zone = EnemyZone::GetCurrentZone()) r.KilledInZoneId = zone->ZoneIndex;
    }
    levelResult = r;
    OnLevelResultReady.Invoke(*levelResult);
    // Write progress now rather than only when the app goes away: a crash or
    // a kill then costs at most the level being played.
    ApplicationLoader::CallSaveEvent();
    ApplovinManager::ShowInterstitialAd([] { EventLevelResult(); });
}

void GameManager::EventLevelResult() {
    GameOverPanel::ShowPanel([] { PrepareLevel(); }, *levelResult);
}

void GameManager::Save() {
    Save::SaveLoadDataManager::Save(LevelResult::SaveKey, levelResult);
}

void GameManager::ResetForTests() {
    OnBeforeSceneLoad.Clear();
    OnPrepareLevel.Clear();
    OnStartLevel.Clear();
    OnFinishLevel.Clear();
    OnLevelResultReady.Clear();
    IsGameStarted = false;
    BonusLevelType = ::BonusLevelType::None;
    levelResult.reset();
    levelStartTime = 0;
    isLoaded = false;
    levelFinished = false;
    levelTimeOnWallClock = false;
}
