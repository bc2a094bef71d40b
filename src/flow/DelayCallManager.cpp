/*
 * Each delayed action runs as a coroutine on one shared object that outlives scenes. DelayCall
 * hands out an id and starts Run; Cancel only records the id, and Run looks it up once its wait
 * ends.
 */
#include "flow/DelayCallManager.h"

#include <exception>

#include "platform/app/Log.h"
#include "platform/core/World.h"

using namespace engine;

void DelayCallManager::DelayCallData::Cancel() const {
    if (id != 0) DelayCallManager::Cancel(id);
}

DelayCallManager* DelayCallManager::Instance() {
    if (!instance) instance = FindObjectOfType<DelayCallManager>();
    if (!instance) {
        GameObject* go = GameObject::Create("DelayCallManager");
        GameObject::DontDestroyOnLoad(go);
        instance = go->AddComponent<DelayCallManager>();
    }
    return instance.Get();
}

DelayCallManager::DelayCallData DelayCallManager::DelayCall(std::function<void()> action, float delayTime,
                                                            bool scaledTime) {
    // An id is used up even when the action is empty, so the caller still gets a handle that
    // matches no other call.
    const int id = delayMaxIndex++;
    if (action) {
        DelayCallManager* self = Instance();
        self->StartCoroutine(self->Run(std::move(action), delayTime, id, scaledTime));
    }
    return DelayCallData(id);
}

Coroutine DelayCallManager::Run(std::function<void()> action, float delayTime, int id, bool scaledTime) {
    co_await WaitForSeconds{delayTime, scaledTime};
    // A cancelled routine still waits out its delay; this erase both detects the cancellation and
    // forgets the id.
    if (CanceledIds.erase(id) > 0) co_return;
    try {
        action();
    } catch (const std::exception& e) {
        FLICK_LOG("delayed call " << id << " failed: " << e.what());
    } catch (...) {
        FLICK_LOG("delayed call " << id << " failed");
    }
}

void DelayCallManager::Cancel(int id) { CanceledIds.insert(id); }

void DelayCallManager::StopAll() {
    CanceledIds.clear();
    // Reads the reference directly because Instance() would create an object just to destroy it.
    if (DelayCallManager* self = instance.Get()) {
        self->StopAllCoroutines();
        GameObject::DestroyImmediate(&self->gameObject());
    }
    instance.Reset();
}

void DelayCallManager::ResetForTests() {
    instance.Reset();
    delayMaxIndex = 1;
    CanceledIds.clear();
}
