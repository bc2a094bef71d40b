/*
 * Passes the engine's update callbacks on to static listener lists. The lists belong to no hub
 * object, so subscriptions do not depend on which hub raises them.
 */
#include "flow/FrameUpdateEvent.h"

#include "platform/core/World.h"

using namespace engine;

void FrameUpdateEvent::EnsureHub() {
    // Searches before creating, since a second hub would raise every event twice per frame.
    if (FindObjectOfType<FrameUpdateEvent>()) return;
    GameObject* go = GameObject::Create("FrameUpdateEvent");
    go->AddComponent<FrameUpdateEvent>();
}

void FrameUpdateEvent::Awake() { GameObject::DontDestroyOnLoad(&gameObject()); }

void FrameUpdateEvent::AddOnUpdate(ListenerKey key, Fn fn) {
    EnsureHub();
    onUpdate.Add(key, std::move(fn));
}
void FrameUpdateEvent::AddOnLateUpdate(ListenerKey key, Fn fn) {
    EnsureHub();
    onLateUpdate.Add(key, std::move(fn));
}
void FrameUpdateEvent::AddOnFixedUpdate(ListenerKey key, Fn fn) {
    EnsureHub();
    onFixedUpdate.Add(key, std::move(fn));
}

void FrameUpdateEvent::Update() {
    if (!onUpdate.Empty()) onUpdate.Invoke();
}
void FrameUpdateEvent::LateUpdate() {
    if (!onLateUpdate.Empty()) onLateUpdate.Invoke();
}
void FrameUpdateEvent::FixedUpdate() {
    if (!onFixedUpdate.Empty()) onFixedUpdate.Invoke();
}

// Only the lists are emptied; a hub that still exists finds nothing to raise.
void FrameUpdateEvent::ResetForTests() {
    onUpdate.Clear();
    onLateUpdate.Clear();
    onFixedUpdate.Clear();
}
