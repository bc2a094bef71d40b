/*
 * Decides per level scene whether to draw at low quality: Start reapplies a choice already held in
 * the static flag, otherwise one delayed check compares the average frame rate with the limit.
 */
#include "diag/AutoQuality.h"

#include "ads/FirebaseAnalytics.h"
#include "diag/FPSDisplay.h"
#include "diag/PlayStats.h"
#include "platform/app/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"

using namespace engine;

void AutoQuality::Start() {
    if (needLowQuality) {
        SetLowQuality();
        return;
    }
    StartCoroutine(CheckLater());
}

Coroutine AutoQuality::CheckLater() {
    co_await WaitForSeconds{checkDelay};
    CheckFPS();
}

void AutoQuality::CheckFPS() {
    const int average = FPSDisplay::GetCurrentAverageFPS();
    // An average of -1 means no samples yet and must not pass for a very slow run; exactly 28
    // still lowers the quality.
    if (average == -1 || average > fpsToLowQuality) return;
    needLowQuality = true;
    FLICK_LOG("frame rate " << average << " at or below " << fpsToLowQuality << ": low quality for the rest of the run");
    FirebaseAnalytics::OnLowQuality(average);
    SetLowQuality();
}

void AutoQuality::SetLowQuality() {
    QualitySettings::SetQualityLevel(QualityLevel::Low);
    if (Camera* cam = Camera::main()) cam->renderShadows = false;
    PlayStats::Count("lowQuality");
}

void AutoQuality::ResetForTests() {
    needLowQuality = false;
    QualitySettings::ResetForTests();
}
