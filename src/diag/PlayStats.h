#pragma once
// What happened in each level, counted by the game itself for the run report:
// one record per level scene loaded, current from the moment its scene starts
// loading (so the enemies it builds are counted) until the next one starts.
// Every feature adds its counter here when it lands, so a single autoplay run
// shows which features were at work. Counting is a few integer additions; it
// runs in every run, with or without --report.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ResetRegistry.h"

struct LevelStats {
    int enemies = 0;                   // enemies spawned in the level (built or created later)
    std::map<std::string, int> kills;  // kills by cause: "flick", "fall", "knockOver", ...
    int flicks = 0;                    // flicks released
    int misses = 0;                    // flicks that struck nothing
    int knockOvers = 0;                // enemies knocked over by a flying body
    int hitsTaken = 0;                 // hits on the player
    int coinsEarned = 0;               // money credited while the level was current
    int coinsSpent = 0;                // money taken while the level was current
    int maxCombo = 0;                  // longest death chain
    int revives = 0;                   // revives taken
    double idleSeconds = 0;            // game seconds stood at an awake stop with nothing in flick reach (IdleMeter)
    std::string skin;                  // the hand skin worn when play began
    std::map<std::string, int> adsWatched;  // rewarded advertisements completed, by placement
    std::map<std::string, int> counts; // every other feature's counter, by name
};

class PlayStats {
public:
    // Starts a fresh record for each level scene (idempotent).
    static void Begin();
    // The record of the level being played (a record exists even before Begin).
    static LevelStats& Current();
    // The index in History() of the current record.
    static size_t CurrentIndex();
    static const std::vector<LevelStats>& History() { return levels; }

    static void Kill(std::string_view cause) { ++Current().kills[std::string(cause)]; }
    // A named counter of a later feature ("skillsUsed", "adsWatched.revive", ...).
    static void Count(std::string_view name, int n = 1) { Current().counts[std::string(name)] += n; }
    static void Combo(int chain);
    // A rewarded advertisement completed at a placement ("shop", "skinReward", ...).
    static void AdWatched(std::string_view placement) { ++Current().adsWatched[std::string(placement)]; }
    static int TotalKills(const LevelStats& s);

    static void ResetForTests();

private:
    static void StartLevel();
    static inline std::vector<LevelStats> levels;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool playStatsReset = engine::ResetRegistry::Add(&PlayStats::ResetForTests);
