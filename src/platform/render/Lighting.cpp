/*
 * Picks the sun from the registry of enabled lights, resets the scene settings and switches
 * quality. The settings are static, so they are shared by the whole program.
 */
#include "platform/render/Lighting.h"

#include "platform/render/Registry.h"

namespace engine {

Light::~Light() { Registry<Light>::Remove(this); }
void Light::OnEnable() { Registry<Light>::Add(this); }
void Light::OnDisable() { Registry<Light>::Remove(this); }

Light* Light::sun() {
    for (Light* l : Registry<Light>::All())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

// Repeats the initial values in Lighting.h; change both together, or a reset gives a different
// look from a fresh start.
void RenderSettings::ResetToDefaults() {
    ambientSky = Color32(200, 214, 240);
    ambientGround = Color32(130, 120, 135);
    ambientIntensity = 0.56f;
    defaultSunDirection = glm::normalize(Vec3(0.35f, -0.8f, 0.45f));
    defaultSunColor = Color32(255, 246, 230);
    defaultSunIntensity = 0.7f;
    fog = true;
    fogMode = FogMode::Linear;
    fogColor = Color32(205, 226, 250);
    fogStartDistance = 18.0f;
    fogEndDistance = 75.0f;
    fogDensity = 0.02f;
    skyTop = Color32(96, 170, 245);
    skyHorizon = Color32(205, 226, 250);
    skyBottom = Color32(225, 232, 240);
}

void QualitySettings::SetQualityLevel(QualityLevel to) {
    // Without this, a second Low would save the lowered values (false and 0) over the normal ones,
    // and Normal could not bring them back.
    if (to == level) return;
    if (to == QualityLevel::Low) {
        normalShadows = shadows;
        normalAntiAliasing = antiAliasing;
        shadows = false;
        antiAliasing = 0;
    } else {
        shadows = normalShadows;
        antiAliasing = normalAntiAliasing;
    }
    level = to;
}

void QualitySettings::ResetForTests() { SetQualityLevel(QualityLevel::Normal); }

} // namespace engine
