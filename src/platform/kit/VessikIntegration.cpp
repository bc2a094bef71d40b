/*
 * Keeps one current ad kit behind static calls, writes game events to the analytics log as named
 * entries with key and value pairs, and holds back the social platform's completions until a later
 * frame. SetKit is the path by which a kit gets installed, the one made on first use included: it
 * stores the kit, registers KitSystem and starts the SDK. Each frame KitSystem delivers due
 * completions, then updates the kit. The state is static and shared by these classes, so
 * ResetForTests clears all of it together.
 */
#include "platform/kit/VessikIntegration.h"

#include "platform/app/Log.h"
#include "platform/core/Engine.h"
#include "platform/kit/AnalyticsLog.h"
#include "platform/time/Time.h"

namespace kit {

// Calls the kit's Update at the start of every frame.
class KitSystem : public engine::EngineSystem {
public:
    static KitSystem& Get() {
        static KitSystem s;
        return s;
    }
    void PollInput() override {
        SocialPlatform::Deliver(engine::Time::frameCount());
        // Tests the pointer instead of calling Kit(), so a frame never creates a kit:
        // SocialPlatform::Init can register this system before one exists. A kit installed by a
        // completion just delivered is updated in the same frame.
        if (VessikIntegration::kit) VessikIntegration::kit->Update(engine::Time::unscaledDeltaTime());
    }
    void Shutdown() override { VessikIntegration::ResetForTests(); }
};

const char* ToString(ChangeCondition c) {
    switch (c) {
    case ChangeCondition::milestone: return "milestone";
    case ChangeCondition::buy: return "buy";
    case ChangeCondition::ad_watch: return "ad_watch";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "buy";
}

const char* ToString(LevelFinishedResult r) {
    switch (r) {
    case LevelFinishedResult::win: return "win";
    case LevelFinishedResult::lose: return "lose";
    case LevelFinishedResult::manual_restart: return "manual_restart";
    }
    return "lose";
}

IAdKit& VessikIntegration::Kit() {
    if (!kit) SetKit(std::make_unique<LocalAdKit>());
    return *kit;
}

void VessikIntegration::SetKit(std::unique_ptr<IAdKit> k) {
    // A null argument installs the local kit, so Kit() can dereference after this call. The kit
    // must be stored before StartSDK, which logs its name.
    kit = k ? std::move(k) : std::make_unique<LocalAdKit>();
    engine::Engine::AddSystem(&KitSystem::Get());
    VessikLauncher::Instance().StartSDK();
}

// Gives nullptr without creating anything when no kit exists yet; SetAdMode then installs a local
// kit already in the wanted mode.
LocalAdKit* VessikIntegration::Local() { return dynamic_cast<LocalAdKit*>(kit.get()); }

void VessikIntegration::SetAdMode(AdMode mode) {
    if (LocalAdKit* local = Local())
        local->SetMode(mode);
    else
        SetKit(std::make_unique<LocalAdKit>(mode));
}

void VessikIntegration::RaiseLevelStartEvent(const std::string& level_id, bool measureFPS, const std::string& skin,
                                             const std::string& gameType) {
    AnalyticsLog::Append("level_start",
                         {{"level_id", level_id}, {"measureFPS", measureFPS}, {"skin", skin}, {"gameType", gameType}});
}

void VessikIntegration::RaiseLevelFinishedEvent(const std::string& level_id, LevelFinishedResult result,
                                                const std::string& reason, const std::string& enemy,
                                                const std::string& gameType) {
    AnalyticsLog::Append("level_finished", {{"level_id", level_id},
                                            {"result", std::string(ToString(result))},
                                            {"reason", reason},
                                            {"enemy", enemy},
                                            {"gameType", gameType}});
}

void VessikIntegration::RaiseUnlockEvent(const std::string& content_id, ChangeCondition condition) {
    AnalyticsLog::Append("unlock", {{"content_id", content_id}, {"condition", std::string(ToString(condition))}});
}

void VessikIntegration::RaiseConsumableEvent(const std::string& consumableId) {
    AnalyticsLog::Append("consumable", {{"consumableId", consumableId}});
}

void VessikIntegration::RaiseRateUsEvent(int rate) { AnalyticsLog::Append("rate_us", {{"rate", int64_t(rate)}}); }

void VessikIntegration::Record(const std::string& op) {
    // At 1024 entries the oldest 512 go, so the list holds 513 after the push and the newest stay
    // in order.
    if (operations.size() >= 1024) operations.erase(operations.begin(), operations.begin() + 512);
    operations.push_back(op);
    FLICK_LOG("Kit: " << op);
}

void VessikIntegration::OpenMediationDebugger() { Record("OpenMediationDebugger"); }
void VessikIntegration::OpenStorePage() { Record("OpenStorePage"); }

void VessikIntegration::ResetForTests() {
    kit.reset();
    operations.clear();
    VessikLauncher::Instance().ResetForTests();
    SocialPlatform::ResetForTests();
}

VessikLauncher& VessikLauncher::Instance() {
    static VessikLauncher launcher;
    return launcher;
}

void VessikLauncher::StartSDK(const std::string& uuid) {
    // The first start wins: a uuid passed after Kit() has started the SDK is not logged.
    if (started) return;
    started = true;
    const std::string kitName = VessikIntegration::kit ? VessikIntegration::kit->Name() : "local";
    AnalyticsParams params{{"ads", kitName}};
    if (!uuid.empty()) params.emplace_back("user_id", uuid);
    AnalyticsLog::Append("sdk_start", params);
}

void SocialPlatform::Init(std::function<void()> onComplete) {
    engine::Engine::AddSystem(&KitSystem::Get());
    // The flag is set before the callback, so IsInitialized() is already true inside it.
    pending.push_back(Pending{engine::Time::frameCount(), [fn = std::move(onComplete)] {
                                  initialized = true;
                                  if (fn) fn();
                              }});
}

void SocialPlatform::ActivateApp() {
    ++activations;
    AnalyticsLog::Append("app_activate");
}

void SocialPlatform::Deliver(uint64_t frame) {
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
        // Strictly earlier: a completion queued in frame 10 waits for frame 11.
        if (it->frame < frame) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // Called only after the scan, because a callback may call Init and grow pending, which would
    // invalidate the iterator.
    for (auto& p : due) p.fn();
}

} // namespace kit
