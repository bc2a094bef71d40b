#pragma once
// A hub that raises static events every frame, after every frame and every
// physics step, for services that are not behaviours of a scene (the sound
// service, the frame-rate sampler). Subscribing makes sure a hub exists; the
// hub lives on its own object that survives scene loads.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ResetRegistry.h"

class FrameUpdateEvent : public engine::Behaviour {
public:
    using Fn = std::function<void()>;
    static void AddOnUpdate(engine::ListenerKey key, Fn fn);
    static void RemoveOnUpdate(engine::ListenerKey key) { onUpdate.Remove(key); }
    static void AddOnLateUpdate(engine::ListenerKey key, Fn fn);
    static void RemoveOnLateUpdate(engine::ListenerKey key) { onLateUpdate.Remove(key); }
    static void AddOnFixedUpdate(engine::ListenerKey key, Fn fn);
    static void RemoveOnFixedUpdate(engine::ListenerKey key) { onFixedUpdate.Remove(key); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    static void ResetForTests();

    static inline engine::Event<> onUpdate;
    static inline engine::Event<> onLateUpdate;
    static inline engine::Event<> onFixedUpdate;

private:
    static void EnsureHub();
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool frameUpdateEventReset = engine::ResetRegistry::Add(&FrameUpdateEvent::ResetForTests);
