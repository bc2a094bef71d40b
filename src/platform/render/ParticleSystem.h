#pragma once
// CPU particles drawn as camera-facing quads: bursts and looping emitters,
// play/stop/isPlaying, world or local simulation space, colour and size over
// the particle's life, gravity. A particle system under an interface object
// draws in the interface pass instead (positions then in canvas pixels).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace engine {

// A linear ramp through keys at times 0..1.
template <typename T>
struct Gradient {
    struct Key {
        float time;
        T value;
    };
    std::vector<Key> keys;
    T Evaluate(float t, T fallback) const {
        if (keys.empty()) return fallback;
        if (t <= keys.front().time) return keys.front().value;
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
            }
        return keys.back().value;
    }
};

class ParticleSystem : public Behaviour {
public:
    enum class SimulationSpace { Local, World };
    enum class Shape { Point, Sphere, Hemisphere, Cone, Box };

    ~ParticleSystem() override;

    // --- Main module ---
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;  // starts playing on its first frame
    Vec2 startLifetime{1.0f, 1.0f};  // min, max seconds
    Vec2 startSpeed{2.0f, 4.0f};
    Vec2 startSize{0.2f, 0.3f};
    Vec2 startRotation{0.0f, 0.0f};   // degrees
    Vec2 angularVelocity{0.0f, 0.0f};  // degrees per second
    Color startColorA = Colors::white, startColorB = Colors::white;  // random between
    float gravityModifier = 0.0f;  // × 9.81 down
    float drag = 0.0f;             // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    // --- Emission ---
    float rateOverTime = 10.0f;
    struct Burst {
        float time = 0;
        int count = 10;
    };
    std::vector<Burst> bursts;
    // --- Shape ---
    Shape shape = Shape::Cone;
    float shapeRadius = 0.1f;
    float shapeAngle = 25.0f;  // cone half-angle, degrees (cone opens along +Y)
    Vec3 shapeBox{1.0f};
    // --- Over lifetime (time 0..1) ---
    Gradient<Color> colorOverLifetime;  // multiplies the start colour
    Gradient<float> sizeOverLifetime;   // multiplies the start size
    // --- Look ---
    std::shared_ptr<Sprite> sprite;  // default: a soft round dot
    bool additive = false;

    // --- Control ---
    void Play();
    // Stops emitting; with clear, removes the live particles too.
    void Stop(bool clear = false);
    void Pause() { paused = true; }
    void Clear() { particles.clear(); }
    void Emit(int count);
    // Advances the simulation by dt seconds (the engine calls it from Update).
    void Simulate(float dt);
    // Playing: emitting or with particles alive (and not paused).
    bool isPlaying() const { return playing && !paused; }
    bool isEmitting() const { return emitting && playing && !paused; }
    bool isPaused() const { return paused; }
    int particleCount() const { return static_cast<int>(particles.size()); }
    float time() const { return elapsed; }

    struct Particle {
        Vec3 position{0};  // in the simulation space
        Vec3 velocity{0};
        float age = 0, lifetime = 1;
        float size = 1, rotation = 0, spin = 0;
        Color color{1};
    };
    const std::vector<Particle>& Particles() const { return particles; }
    // Current colour, size and world position of a live particle.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Vec3 WorldPosition(const Particle& p) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SpawnOne();
    std::vector<Particle> particles;
    bool playing = false, emitting = false, paused = false;
    float elapsed = 0, emitAccumulator = 0;
    size_t nextBurst = 0;
};

} // namespace engine
