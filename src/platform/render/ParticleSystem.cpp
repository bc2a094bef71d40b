/*
 * Spawns, moves and retires particles on the CPU. Update feeds a scaled or unscaled time step to
 * Simulate, which ages and moves the live particles, drops the expired ones and then emits new
 * ones from the bursts and the steady rate. Three flags steer this: emitting means new particles
 * are due, playing means there is still something to simulate, and paused freezes both. Stop
 * therefore ends emission at once, while playing lasts until the last particle has died.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
// Visual randomness has its own source so effects never shift the game's
// seeded sequence.
std::minstd_rand& Rng() {
    static std::minstd_rand rng(12345);
    return rng;
}
float Range(Vec2 r) {
    // A fixed range uses up no random number. Below, min and max let a range be given in either
    // order.
    if (r.x == r.y) return r.x;
    std::uniform_real_distribution<float> d(std::min(r.x, r.y), std::max(r.x, r.y));
    return d(Rng());
}
float Unit() { return Range(Vec2(0, 1)); }
} // namespace

ParticleSystem::~ParticleSystem() { Registry<ParticleSystem>::Remove(this); }

// Started on the first frame rather than in Awake, so that code building an
// effect can still switch playOnAwake off after adding the component.
void ParticleSystem::Start() {
    if (playOnAwake && !playing) Play();
}
void ParticleSystem::OnEnable() { Registry<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { Registry<ParticleSystem>::Remove(this); }

void ParticleSystem::Play() {
    if (paused) {
        paused = false;
        return;
    }
    // A system that still emits keeps its clock; a stopped one starts its timeline again, even
    // with old particles still alive.
    if (!emitting || !playing) {
        elapsed = 0;
        emitAccumulator = 0;
        nextBurst = 0;
    }
    playing = emitting = true;
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    paused = false;
    if (clear) particles.clear();
    if (particles.empty()) playing = false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
    // Update skips a system that is not playing, so particles emitted by hand need this flag to
    // age and die.
    if (count > 0) playing = true;
}

void ParticleSystem::SpawnOne() {
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    Particle p;
    // Direction and position from the shape, in the system's local space.
    Vec3 dir(0, 1, 0), pos(0);
    const float th = Unit() * 6.2831853f;
    switch (shape) {
    case Shape::Point: {
        // A height drawn evenly from -1 to 1 with a matching ring radius spreads directions evenly
        // over the sphere, with no crowding at the poles.
        float z = Unit() * 2 - 1, r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = Vec3(r * std::cos(th), z, r * std::sin(th));
        break;
    }
    case Shape::Sphere:
    case Shape::Hemisphere: {
        float z = shape == Shape::Sphere ? Unit() * 2 - 1 : Unit();
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = Vec3(r * std::cos(th), z, r * std::sin(th));
        // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, which
        // holds an eighth of the volume.
        pos = dir * shapeRadius * std::cbrt(Unit());
        break;
    }
    case Shape::Cone: {
        const float a = shapeAngle * Deg2Rad * std::sqrt(Unit());
        dir = Vec3(std::sin(a) * std::cos(th), std::cos(a), std::sin(a) * std::sin(th));
        // The square root spreads points evenly over the base disc. The angle th is the same as
        // for the direction, so particles fan outwards from the axis.
        const float rr = shapeRadius * std::sqrt(Unit());
        pos = Vec3(rr * std::cos(th), 0, rr * std::sin(th));
        break;
    }
    case Shape::Box:
        pos = (Vec3(Unit(), Unit(), Unit()) - Vec3(0.5f)) * shapeBox;
        dir = Vec3(0, 1, 0);
        break;
    }
    p.velocity = dir * Range(startSpeed);
    p.position = pos;
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        // Scaled along the local axes first, then turned into the world; the order matters when
        // the scale is not uniform.
        p.velocity = t.rotation() * (p.velocity * t.lossyScale());
    }
    // The lower limit keeps age / lifetime in ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(0.01f, Range(startLifetime));
    p.size = Range(startSize);
    p.rotation = Range(startRotation);
    p.spin = Range(angularVelocity);
    p.color = startColorA + (startColorB - startColorA) * Unit();
    particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused || dt <= 0) return;
    // Age and move the live particles.
    const Vec3 gravity(0, -9.81f * gravityModifier, 0);
    Vec3 g = gravity;
    // Turned into the system's own axes, so gravity still pulls towards the world's down when the
    // emitter is tilted.
    if (simulationSpace == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * gravity;
    // With drag 2 and dt 0.1 a particle keeps 0.8 of its velocity. The limit at 0 stops a long
    // step from reversing it.
    const float dragFactor = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity = p.velocity * dragFactor + g * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expired particles go before emission, which frees room under maxParticles for the new ones.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Emit.
    if (emitting) {
        const float before = elapsed;
        elapsed += dt;
        // Stops at the first burst that is not due yet, so bursts must be sorted by rising time.
        while (nextBurst < bursts.size() && bursts[nextBurst].time <= elapsed) {
            if (bursts[nextBurst].time >= before || before == 0) Emit(bursts[nextBurst].count);
            ++nextBurst;
        }
        // Fractions carry over between steps: rate 10 with dt 0.25 gives 2.5, so two spawn and 0.5
        // stays. At the particle limit the count still drains, so no backlog builds up.
        emitAccumulator += rateOverTime * dt;
        while (emitAccumulator >= 1.0f) {
            SpawnOne();
            emitAccumulator -= 1.0f;
        }
        if (elapsed >= duration) {
            if (loop) {
                // Carries the overshoot into the next cycle: with duration 1, an elapsed time of
                // 1.02 becomes 0.02. The minimum keeps fmod from a zero divisor.
                elapsed = std::fmod(elapsed, std::max(duration, 1e-3f));
                nextBurst = 0;
                while (nextBurst < bursts.size() && bursts[nextBurst].time < elapsed) ++nextBurst;
            } else {
                emitting = false;
            }
        }
    }
    if (!emitting && particles.empty()) playing = false;
}

void ParticleSystem::Update() {
    if (!playing) return;
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return p.color * colorOverLifetime.Evaluate(p.age / p.lifetime, Color(1));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * sizeOverLifetime.Evaluate(p.age / p.lifetime, 1.0f);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

} // namespace engine
