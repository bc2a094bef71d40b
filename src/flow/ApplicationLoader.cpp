#include "flow/ApplicationLoader.h"

#include "flow/GameManager.h"
#include "flow/ServiceBoot.h"
#include "platform/app/Log.h"
#include "platform/app/StartupTrace.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

using namespace engine;

void ApplicationLoader::CallSaveEvent() { SaveEvent::Raise(); }

void ApplicationLoader::Awake() {
    // The shipped game keeps the engine's log off; --log is the developer's
    // switch and is honoured by the app layer before boot.
    engine::StartupTrace::Mark("interface built");  // the screens on the boot object woke before this one
    IsLoaded = true;
    Time::setTargetFrameRate(120);
    GameObject::DontDestroyOnLoad(&gameObject());
    ServiceBoot::InitializeServices();
    GameManager::PrepareLevel();
}

void ApplicationLoader::OnApplicationPause(bool paused) {
    if (paused) CallSaveEvent();
}

void ApplicationLoader::ResetForTests() {
    SaveEvent::ResetForTests();
    IsLoaded = false;
}
