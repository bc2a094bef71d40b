#pragma once
// The game's timer: runs an action once after a delay, in game time (stands
// still while paused, stretches under slow motion) or in real time, and lets
// the caller cancel it by id. Ids start at 1 and only grow, so a stale id can
// never cancel somebody else's call. Each call is a timed routine on a service
// object that survives scene loads; an action that throws ends that action
// only (the error is logged).
#include <functional>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/ResetRegistry.h"

class DelayCallManager : public engine::Behaviour {
public:
    struct DelayCallData {
        DelayCallData() = default;
        explicit DelayCallData(int id) : id(id) {}
        int Id() const { return id; }
        // Cancels the call unless this is the empty id 0.
        void Cancel() const;

    private:
        int id = 0;
    };

    static DelayCallData DelayCall(std::function<void()> action, float delayTime, bool scaledTime = true);
    static void Cancel(int id);
    // Drops every pending call, forgets cancelled ids and destroys the service
    // object at once; the next DelayCall creates a new one.
    static void StopAll();
    static DelayCallManager* Instance();

    static bool IsCanceled(int id) { return CanceledIds.count(id) > 0; }
    static int NextId() { return delayMaxIndex; }
    static void ResetForTests();

private:
    engine::Coroutine Run(std::function<void()> action, float delayTime, int id, bool scaledTime);

    static inline engine::Ref<DelayCallManager> instance;
    static inline int delayMaxIndex = 1;
    static inline std::unordered_set<int> CanceledIds;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool delayCallManagerReset = engine::ResetRegistry::Add(&DelayCallManager::ResetForTests);
