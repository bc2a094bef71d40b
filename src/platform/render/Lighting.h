#pragma once
// The scene's light: one directional light (the sun) plus ambient from the
// sky and the ground, fog, the sky gradient, and the quality switches.
#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {

// A directional light; it shines along its object's forward (+Z). The first
// enabled one is the sun; without one, RenderSettings' default sun is used.
class Light : public Component {
public:
    ~Light() override;
    Color color = Colors::white;
    float intensity = 1.0f;
    static Light* sun();
    void OnEnable() override;
    void OnDisable() override;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    // Hemispheric ambient: sky from above, ground from below.
    static inline Color ambientSky = Color32(200, 214, 240);
    static inline Color ambientGround = Color32(130, 120, 135);
    static inline float ambientIntensity = 0.56f;
    // Sun used when no Light is enabled: direction it shines along (world).
    static inline Vec3 defaultSunDirection = glm::normalize(Vec3(0.35f, -0.8f, 0.45f));
    static inline Color defaultSunColor = Color32(255, 246, 230);
    static inline float defaultSunIntensity = 0.7f;

    static inline bool fog = true;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor = Color32(205, 226, 250);
    static inline float fogStartDistance = 18.0f;
    static inline float fogEndDistance = 75.0f;
    static inline float fogDensity = 0.02f;

    // Sky gradient for cameras that clear to the skybox.
    static inline Color skyTop = Color32(96, 170, 245);
    static inline Color skyHorizon = Color32(205, 226, 250);
    static inline Color skyBottom = Color32(225, 232, 240);

    static void ResetToDefaults();
};

// How much the renderer spends on looks. Normal is the project's settings
// below; Low is chosen when the game runs slowly: no multisampling, no
// shadows, and every optional costly pass off.
enum class QualityLevel { Normal, Low };

struct QualitySettings {
    // Blob shadows under characters.
    static inline bool shadows = true;
    // Multisample count of the world's anti-aliasing, read every frame
    // (0 = off); Renderer::SetAntiAliasing sets it too.
    static inline int antiAliasing = 4;

    // Low remembers the normal settings and turns them off; Normal brings
    // them back. Setting the level already in force changes nothing.
    static void SetQualityLevel(QualityLevel level);
    static QualityLevel GetQualityLevel() { return level; }
    // Back to Normal with the settings the program started with.
    static void ResetForTests();

private:
    static inline QualityLevel level = QualityLevel::Normal;
    static inline bool normalShadows = true;
    static inline int normalAntiAliasing = 4;
};

} // namespace engine
