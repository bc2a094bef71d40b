/*
 * Records each vibration request, then passes positive ones to the first game controller SDL can
 * open, kept in a file-wide pointer that later calls reuse while it stays attached.
 */
#include "platform/audio/Vibrator.h"

#include <SDL.h>

#include <algorithm>

#include "platform/app/App.h"

namespace engine {

namespace {

SDL_GameController* controller = nullptr;
bool sdlReady = false;

// The first connected game controller, opened on demand; nullptr when none.
SDL_GameController* Controller() {
    if (App::Headless()) return nullptr;
    if (!sdlReady) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
        sdlReady = true;
    }
    if (controller && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (!controller) {
        SDL_GameControllerUpdate();
        for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    }
    return controller;
}

} // namespace

void Vibrator::Vibrate(int64_t milliseconds) {
    // At 4096 entries the oldest 2048 go at once, so this push leaves 2049 and the costly shift of
    // the vector stays rare.
    if (requests.size() >= maxRecorded) requests.erase(requests.begin(), requests.begin() + maxRecorded / 2);
    requests.push_back(milliseconds);
    lastReached = false;
    if (milliseconds <= 0) return;
    if (SDL_GameController* c = Controller()) {
        // Capped before narrowing: 60000 becomes 10000 ms, and a huge 64-bit value can't wrap in
        // Uint32.
        const Uint32 ms = Uint32(std::min<int64_t>(milliseconds, 10000));
        lastReached = SDL_GameControllerRumble(c, 0xC000, 0xC000, ms) == 0;
    }
}

void Vibrator::Cancel() {
    ++cancels;
    // Uses the held pointer rather than Controller(), so cancelling never starts SDL or opens a
    // controller.
    if (controller) SDL_GameControllerRumble(controller, 0, 0, 0);
}

void Vibrator::ResetForTests() {
    requests.clear();
    cancels = 0;
    lastReached = false;
}

} // namespace engine
