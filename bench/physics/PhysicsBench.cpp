// One physics step with 10, 30 and 100 eleven-part ragdolls in flight, built
// once through our physics layer and once directly on Bullet with the same
// shapes, masses, joints and settings. The summary at the end prints how much
// a step through our layer costs relative to the raw one.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/RagdollBuilder.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

using namespace engine;

namespace {

constexpr float kStep = 0.01f;

struct Launch {
    Vec3 origin, velocity, spin;
};

// The generator is reseeded on each call, so the layer and the raw world get identical launches
// for the same n. Velocities fall in -3..3, 6..10 and 7..13, spin in -3..3 per axis. The order of
// the draws inside one Vec3 is up to the compiler, which is harmless only while both worlds share
// this function.
std::vector<Launch> Launches(int n) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<Launch> out;
    // Smallest square grid that holds n, 3 units apart. For n = 10 the side is 4, so i = 9 lands
    // at x = 3, z = 6.
    const int side = int(std::ceil(std::sqrt(float(n))));
    for (int i = 0; i < n; ++i) {
        Vec3 origin(float(i % side) * 3.0f, 5.0f, float(i / side) * 3.0f);
        out.push_back({origin, Vec3(u(rng) * 3, 8 + u(rng) * 2, 10 + u(rng) * 3), Vec3(u(rng), u(rng), u(rng)) * 3.0f});
    }
    return out;
}

// ------------------------------------------------------------ through our layer

void BM_LayerStep(benchmark::State& state) {
    Engine::ResetForTests();
    PhysicsSystem& ps = PhysicsSystem::Get();
    const int n = int(state.range(0));
    for (const Launch& l : Launches(n)) {
        ragdoll::Built r = ragdoll::Build(l.origin);
        for (Rigidbody* rb : r.bodies) {
            rb->setVelocity(l.velocity);
            rb->setAngularVelocity(l.spin);
        }
    }
    // This step stays outside the loop so that its one-off setup is not timed.
    ps.PhysicsStep(kStep);  // builds the world
    for (auto _ : state) ps.PhysicsStep(kStep);
    state.counters["bodies"] = double(ps.BodyCount());
    Engine::ResetForTests();
}
BENCHMARK(BM_LayerStep)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ directly on Bullet

struct RawWorld {
    // The world keeps pointers to the four objects above it, so they must be declared first:
    // members are built in this order and destroyed in reverse.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bodies point to shapes and joints to bodies, so this order destroys each user before what it
    // uses.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    // The three vectors are destroyed before the world, which holds only raw pointers to their
    // contents. Everything is detached here first, joints before the bodies they link, so the
    // world never reaches freed objects.
    ~RawWorld() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

void BuildRaw(RawWorld& w, const Launch& l) {
    const auto& layout = ragdoll::Parts();
    // Indexed like the layout, so that a part's parent index finds the body of this ragdoll and
    // not one built earlier in w.
    std::vector<btRigidBody*> mine;
    // The same drag our layer derives from the default angular drag of 0.05 at this step.
    const float angDamp = float(1.0 - std::pow(1.0 + kStep * 0.05, -1.0 / kStep));
    for (const auto& s : layout) {
        std::unique_ptr<btCollisionShape> shape;
        // Bullet takes half extents for a box, hence the 0.5. Its capsule height leaves out the
        // round caps, while size.y includes them: radius 0.1 and height 0.5 leave a middle of 0.3.
        // For capsules a size.z of 0 means lying along X, anything else along Y.
        if (s.shape == 0)
            shape = std::make_unique<btBoxShape>(Bt(s.size * 0.5f));
        else if (s.shape == 1)
            shape = std::make_unique<btSphereShape>(s.size.x);
        else if (int(s.size.z) == 0)
            shape = std::make_unique<btCapsuleShapeX>(s.size.x, s.size.y - 2 * s.size.x);
        else
            shape = std::make_unique<btCapsuleShape>(s.size.x, s.size.y - 2 * s.size.x);
        btVector3 inertia;
        shape->calculateLocalInertia(s.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(s.mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(ci);
        // There is no motion state, so the pose is set directly, and before addRigidBody, which
        // takes the body's bounds from it.
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(l.origin + s.pos)));
        body->setSleepingThresholds(0.12f, 0.12f);
        // Bullet scales spin by (1 - damping) to the power of the step. Here 1 - angDamp is 1.0005
        // to the power -100, about 0.951, so each 0.01 s step divides the spin by 1.0005.
        body->setDamping(0, angDamp);
        w.world.addRigidBody(body.get());
        body->setLinearVelocity(Bt(l.velocity));
        body->setAngularVelocity(Bt(l.spin));
        mine.push_back(body.get());
        w.shapes.push_back(std::move(shape));
        w.bodies.push_back(std::move(body));
    }
    // Part 0 is the root and has no joint. The others link to their parent, whose body already
    // exists because all bodies are made in the loop above.
    for (size_t i = 1; i < layout.size(); ++i) {
        const auto& s = layout[i];
        btRigidBody* a = mine[i];
        btRigidBody* b = mine[size_t(s.parent)];
        // Twist about local Y, swing 1 about local X (as the layer's builder sets them).
        btMatrix3x3 basis(0, 1, 0, 1, 0, 0, 0, 0, -1);
        btMatrix3x3 twist;
        twist.setRotation(btQuaternion(btVector3(1, 0, 0), 25 * SIMD_RADS_PER_DEG));  // middle of -20..70
        basis = basis * twist;
        btTransform frameWorld(basis, Bt(l.origin + s.pos + s.anchor));
        // One world frame at the anchor, expressed in each body's own space, so the joint starts
        // with no error to correct.
        btTransform frameA = a->getWorldTransform().inverse() * frameWorld;
        btTransform frameB = b->getWorldTransform().inverse() * frameWorld;
        auto c = std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB);
        c->setLimit(40 * SIMD_RADS_PER_DEG, 40 * SIMD_RADS_PER_DEG, 45 * SIMD_RADS_PER_DEG, 0.9f, 0.3f, 1.0f);
        // The true turns off collision between the two linked bodies, which would otherwise push
        // against their own joint where they overlap.
        w.world.addConstraint(c.get(), true);
        w.joints.push_back(std::move(c));
    }
}

void BM_RawStep(benchmark::State& state) {
    // A Bullet global, not a setting of w: it stays in force for whatever runs later in this
    // process.
    gDeactivationTime = 1.0f;
    RawWorld w;
    w.world.setGravity(btVector3(0, -9.81f, 0));
    for (const Launch& l : Launches(int(state.range(0)))) BuildRaw(w, l);
    // With 0 substeps Bullet advances exactly one step of the given length, without accumulating
    // or interpolating time, so one call equals one step. This first one is left untimed, as in
    // the layer's benchmark.
    w.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) w.world.stepSimulation(kStep, 0, kStep);
    state.counters["bodies"] = double(w.bodies.size());
}
BENCHMARK(BM_RawStep)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// Both worlds side by side, stepped in turn, each step timed on its own: load
// from other programs hits both alike, and medians ignore the spikes.
void BM_Compare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int n = int(state.range(0));
    Engine::ResetForTests();
    PhysicsSystem& ps = PhysicsSystem::Get();
    for (const Launch& l : Launches(n)) {
        ragdoll::Built r = ragdoll::Build(l.origin);
        for (Rigidbody* rb : r.bodies) {
            rb->setVelocity(l.velocity);
            rb->setAngularVelocity(l.spin);
        }
    }
    ps.PhysicsStep(kStep);
    gDeactivationTime = 1.0f;
    RawWorld w;
    w.world.setGravity(btVector3(0, -9.81f, 0));
    for (const Launch& l : Launches(n)) BuildRaw(w, l);
    w.world.stepSimulation(kStep, 0, kStep);
    std::vector<double> layer, raw;
    // An iteration covers both steps, so the time the library reports is roughly their sum; the
    // separate costs are in the counters. Samples are stored after t2, which keeps vector growth
    // out of both measurements.
    for (auto _ : state) {
        auto t0 = Clock::now();
        ps.PhysicsStep(kStep);
        auto t1 = Clock::now();
        w.world.stepSimulation(kStep, 0, kStep);
        auto t2 = Clock::now();
        layer.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        raw.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    // Takes a copy because nth_element reorders it. With an even count it returns the upper middle
    // value: 1, 2, 3, 4 gives 3.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double ml = median(layer), mr = median(raw);
    state.counters["layer_us"] = ml;
    state.counters["raw_us"] = mr;
    // A ratio of the two medians, not a median of per-step ratios; 0 stands for no raw time.
    state.counters["ratio"] = mr > 0 ? ml / mr : 0;
    Engine::ResetForTests();
}
BENCHMARK(BM_Compare)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// Collects the timings so that main can print the layer / raw ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double layer = 0, raw = 0, ratio = 0;
    };
    // Keyed by full benchmark name, such as "BM_Compare/10"; a later run of the same name replaces
    // the earlier one.
    std::map<std::string, Figures> compare;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            auto get = [&](const char* k) {
                auto it = r.counters.find(k);
                return it == r.counters.end() ? 0.0 : double(it->second);
            };
            // Only BM_Compare sets a "ratio" counter, so its presence picks out the runs to keep.
            if (r.counters.count("ratio")) compare[r.benchmark_name()] = {get("layer_us"), get("raw_us"), get("ratio")};
        }
        // The base class still prints the normal table; without this call the console would show
        // no results.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedian step, both worlds stepped in turn\nragdolls  layer(us)  raw(us)  ratio (target <= 1.15)\n");
    // These sizes must match the Args of BM_Compare, since the key is rebuilt from them. A size
    // that did not run, for example because of a filter, has no entry and is left out.
    for (int n : {10, 30, 100}) {
        auto it = reporter.compare.find("BM_Compare/" + std::to_string(n));
        if (it == reporter.compare.end()) continue;
        std::printf("%8d  %9.1f  %7.1f  %.3f\n", n, it->second.layer, it->second.raw, it->second.ratio);
    }
    benchmark::Shutdown();
    return 0;
}
