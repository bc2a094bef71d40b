// Camera projections (headless, on the virtual screen), renderer bounds,
// shared and instance materials, primitive meshes, particles, sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>

#include <stb_image_write.h>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "support/EngineFixture.h"

namespace engine::test {

class RenderFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
    }
    Camera* MakeCamera(Vec3 pos, Vec3 euler = Vec3(0), float fov = 60) {
        GameObject* go = GameObject::Create("Camera");
        go->transform().setPosition(pos);
        go->transform().setEulerAngles(euler);
        Camera* c = go->AddComponent<Camera>();
        c->fieldOfView = fov;
        return c;
    }
};

using Projection = RenderFixture;

struct ViewportCase {
    const char* what;
    Vec3 world;
    Vec3 expected;  // viewport x, y and depth; NaN = only check the sign noted below
};

TEST_F(Projection, WorldToViewportFromACameraLookingAlongZ) {
    Camera* cam = MakeCamera(Vec3(0, 0, 0));
    const float t = std::tan(30.0f * Deg2Rad);  // half the vertical view at depth 1
    const float aspect = 540.0f / 960.0f;
    const ViewportCase cases[] = {
        {"straight ahead", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, 10 * t, 10}, {0.5f, 1.0f, 10}},
        {"right edge", {10 * t * aspect, 0, 10}, {1.0f, 0.5f, 10}},
        {"left half at +X/2 negative", {-5 * t * aspect, 0, 10}, {0.25f, 0.5f, 10}},
        {"behind, up-right: mirrored to down-left", {5 * t * aspect, 5 * t, -10}, {0.25f, 0.25f, -10}},
        {"directly behind", {0, 0, -4}, {0.5f, 0.5f, -4}},
    };
    for (const ViewportCase& c : cases) {
        const Vec3 v = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.what;
        const Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.expected.x * 540, 0.05f) << c.what;
        EXPECT_NEAR(s.y, c.expected.y * 960, 0.05f) << c.what;
        EXPECT_NEAR(s.z, c.expected.z, 1e-4f) << c.what;
    }
}

TEST_F(Projection, TurnedAndMovedCameraAndVirtualScreenSize) {
    // Yaw 90: the camera looks along +X; +Z is then on its left.
    Camera* cam = MakeCamera(Vec3(1, 2, 3), Vec3(0, 90, 0));
    Vec3 v = cam->WorldToViewportPoint(Vec3(11, 2, 3));
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.z, 10, 1e-4f);
    EXPECT_LT(cam->WorldToViewportPoint(Vec3(11, 2, 5)).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint(Vec3(11, 2, 1)).x, 0.5f);
    // Pitch down 30: a point below the horizon ahead moves to the centre.
    Camera* down = MakeCamera(Vec3(0, 10, 0), Vec3(30, 0, 0));
    v = down->WorldToViewportPoint(Vec3(0, 0, 10 / std::tan(30 * Deg2Rad)));
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    EXPECT_NEAR(v.z, 20, 1e-3f);
    // The screen size set for headless runs scales pixel results.
    Screen::SetSize(1080, 1920);
    const Vec3 s = cam->WorldToScreenPoint(Vec3(11, 2, 3));
    EXPECT_NEAR(s.x, 540, 0.05f);
    EXPECT_NEAR(s.y, 960, 0.05f);
}

TEST_F(Projection, ScreenPointsRoundTripAndRaysGoThroughThem) {
    Camera* cam = MakeCamera(Vec3(0.5f, 1.6f, -2), Vec3(8, 15, 0));
    for (Vec3 p : {Vec3(0, 0, 5), Vec3(2, 1, 8), Vec3(-3, 0.2f, 12)}) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        const Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
        const Ray r = cam->ScreenPointToRay(Vec2(s));
        // The point lies on the ray.
        const Vec3 toP = p - r.origin;
        EXPECT_NEAR(glm::length(glm::cross(toP, r.direction)), 0.0f, 2e-3f);
        EXPECT_GT(glm::dot(toP, r.direction), 0.0f);
    }
    const Ray centre = cam->ScreenPointToRay(Vec2(270, 480));
    EXPECT_NEAR(glm::dot(centre.direction, cam->transform().forward()), 1.0f, 1e-5f);
}

TEST_F(Projection, ScreenPointsRoundTripWithAFixedWidthOfView) {
    // A width of view fixed for a portrait screen: the height follows from it.
    Camera* cam = MakeCamera(Vec3(0.5f, 1.6f, -2), Vec3(8, 15, 0));
    cam->horizontalFieldOfView = 66;
    for (Vec3 p : {Vec3(0, 0, 5), Vec3(2, 1, 8), Vec3(-3, 0.2f, 12)}) {
        const Vec3 back = cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p));
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
    }
}

TEST_F(Projection, ObjectsAtPlusXAreOnTheRightAndInViewOnlyWhenInFront) {
    Camera* cam = MakeCamera(Vec3(0));
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(1, 0, 5)).x, 270);
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(0, 1, 5)).y, 480);
    EXPECT_TRUE(cam->IsVisible(Bounds{Vec3(0, 0, 5), Vec3(0.5f)}));
    EXPECT_FALSE(cam->IsVisible(Bounds{Vec3(0, 0, -5), Vec3(0.5f)}));
    EXPECT_FALSE(cam->IsVisible(Bounds{Vec3(50, 0, 5), Vec3(0.5f)}));
    EXPECT_FALSE(cam->IsVisible(Bounds{Vec3(0, 0, 500), Vec3(0.5f)}));  // beyond the far plane
}

TEST_F(Projection, MainCameraIsTheFirstEnabledScreenCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* preview = MakeCamera(Vec3(0));
    preview->targetTexture = std::make_shared<RenderTexture>(64, 64);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera(Vec3(0));
    Camera* b = MakeCamera(Vec3(0));
    EXPECT_EQ(Camera::main(), a);
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // A render-texture camera uses its texture's size.
    EXPECT_EQ(preview->pixelWidth(), 64);
    // A camera in another's overlay stack is drawn by that one only.
    b->gameObject().SetActive(true);
    EXPECT_FALSE(preview->isStacked());
    b->stack.emplace_back(preview);
    EXPECT_TRUE(preview->isStacked());
    b->setEnabled(false);
    EXPECT_FALSE(preview->isStacked());
}

using Renderers = RenderFixture;

// The first frames of a scene stay off screen until its objects have had
// their first frame; before any camera exists nothing is shown either, but
// never for longer than maxHeldFrames in a row.
TEST_F(Renderers, NoFrameIsPresentedBeforeTheSceneHasRunOnce) {
    Renderer::ResetForTests();
    SceneManager::ResetForTests();
    Engine::AddSystem(&Renderer::Instance());
    SceneManager::RegisterBuilder("Room", [](Scene&) {
        GameObject* go = GameObject::Create("Camera");
        go->AddComponent<Camera>();
    });
    Engine::Frame(1.0 / 120);
    EXPECT_TRUE(Renderer::PresentHeld()) << "no camera yet: a black frame";
    SceneManager::LoadSceneAsync("Room");
    std::map<uint64_t, bool> held;  // frame number -> kept off screen
    for (int i = 0; i < 4; ++i) {
        Engine::Frame(1.0 / 120);
        held[Time::frameCount()] = Renderer::PresentHeld();
    }
    const uint64_t loaded = SceneManager::LastLoadFrame();
    ASSERT_TRUE(held.count(loaded) && held.count(loaded + 1)) << "the scene loads within the four frames";
    for (const auto& [frame, h] : held) EXPECT_EQ(h, frame <= loaded) << "frame " << frame << ", loaded in " << loaded;
    // Loading the scene again holds exactly its first frame.
    SceneManager::LoadSceneAsync("Room");
    int heldFrames = 0;
    for (int i = 0; i < 5; ++i) {
        Engine::Frame(1.0 / 120);
        heldFrames += Renderer::PresentHeld();
    }
    EXPECT_EQ(heldFrames, 1);

    // A program with no camera at all is held at most maxHeldFrames in a row.
    Engine::ResetForTests();
    Renderer::ResetForTests();
    Engine::AddSystem(&Renderer::Instance());
    int longest = 0, run = 0;
    for (int i = 0; i < 3 * Renderer::maxHeldFrames; ++i) {
        Engine::Frame(1.0 / 120);
        run = Renderer::PresentHeld() ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_EQ(longest, Renderer::maxHeldFrames);
    EXPECT_FALSE(Renderer::PresentHeld());
}

TEST_F(Renderers, WorldBoundsFollowTheObject) {
    GameObject* root = GameObject::Create("Root");
    GameObject* part = GameObject::Create("Part", &root->transform());
    auto* r = part->AddComponent<MeshRenderer>(Mesh::Box(Vec3(1, 2, 1)), Material::Create());
    EXPECT_NEAR(glm::distance(r->bounds().extents, Vec3(0.5f, 1, 0.5f)), 0, 1e-5f);
    root->transform().setPosition(Vec3(3, 0, 0));
    part->transform().setLocalPosition(Vec3(0, 1, 0));
    EXPECT_NEAR(glm::distance(r->bounds().center, Vec3(3, 1, 0)), 0, 1e-5f);
    // A part turned on its side (a falling ragdoll limb) is wide and flat.
    part->transform().setRotation(AngleAxis(90, Vectors::forward));
    EXPECT_NEAR(glm::distance(r->bounds().extents, Vec3(1, 0.5f, 0.5f)), 0, 1e-4f);
    part->transform().setLocalScale(Vec3(2));
    EXPECT_NEAR(glm::distance(r->bounds().extents, Vec3(2, 1, 1)), 0, 1e-4f);
    // The body's combined bounds cover every part.
    GameObject* other = GameObject::Create("Other", &root->transform());
    other->transform().setLocalPosition(Vec3(0, -5, 0));
    other->AddComponent<MeshRenderer>(Mesh::Box(), Material::Create());
    auto* body = root->AddComponent<SkinnedMeshRenderer>();
    body->CollectParts();
    const Bounds b = body->bounds();
    EXPECT_TRUE(b.Contains(r->bounds().max() - Vec3(1e-3f)));
    EXPECT_TRUE(b.Contains(Vec3(3, -5.4f, 0)));
    body->setEnabled(false);
    EXPECT_FALSE(r->enabled());
}

// The hand is drawn after the whole world, in its own pass: a wall, a glass
// pane and a ragdoll limb between the camera and the hand all come before it,
// whatever order they were created in.
TEST_F(Renderers, ViewModelIsQueuedAfterEveryWorldRenderer) {
    Camera* cam = MakeCamera(Vec3(0, 1.6f, 0));
    auto part = [&](const char* name, Vec3 at, bool viewModel, ShaderKind kind = ShaderKind::Lit) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        auto* r = go->AddComponent<MeshRenderer>(Mesh::Box(Vec3(0.3f)), Material::Create(kind, Colors::white, name));
        r->viewModel = viewModel;
        return r;
    };
    MeshRenderer* finger = part("Finger", Vec3(0.2f, 1.4f, 0.45f), true);
    MeshRenderer* wall = part("Wall", Vec3(0, 1.6f, 0.3f), false);
    MeshRenderer* glove = part("Glove", Vec3(0.25f, 1.3f, 0.4f), true, ShaderKind::Transparent);
    MeshRenderer* glass = part("Glass", Vec3(0, 1.6f, 2), false, ShaderKind::Transparent);
    MeshRenderer* limb = part("Limb", Vec3(0.1f, 1.5f, 0.2f), false);
    MeshRenderer* behind = part("Behind", Vec3(0, 1.6f, -3), false);  // out of view: not drawn
    MeshRenderer* off = part("Off", Vec3(0, 1.6f, 3), true);
    off->setEnabled(false);

    const RenderQueue q = RenderQueue::Build(*cam);
    std::vector<MeshRenderer*> order;
    for (const auto& e : q.entries) order.push_back(e.renderer);
    auto at = [&](MeshRenderer* r) { return std::find(order.begin(), order.end(), r) - order.begin(); };
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(at(behind), 5) << "outside the view";
    EXPECT_EQ(at(off), 5) << "switched off";
    for (MeshRenderer* world : {wall, limb, glass})
        for (MeshRenderer* hand : {finger, glove}) EXPECT_LT(at(world), at(hand)) << world->gameObject().name();
    EXPECT_LT(at(finger), at(glove)) << "the view model's opaque parts before its blended ones";
    for (const auto& e : q.entries) {
        EXPECT_EQ(e.pass == RenderPass::ViewModel, e.renderer->viewModel) << e.renderer->gameObject().name();
        if (!e.renderer->viewModel)
            EXPECT_EQ(e.pass == RenderPass::WorldBlended, e.renderer == glass) << e.renderer->gameObject().name();
    }
    // A view-model part is drawn even when its bounds leave the view (the
    // hand swings under the lens while winding up).
    finger->transform().setPosition(Vec3(0, -5, -1));
    const RenderQueue moved = RenderQueue::Build(*cam);
    EXPECT_TRUE(std::any_of(moved.entries.begin(), moved.entries.end(),
                            [&](const RenderQueue::Entry& e) { return e.renderer == finger; }));
}

// A field set across the view: a point on the 33 degree line to the right
// lands on the right edge of a 9:16 screen, and the vertical field follows.
TEST_F(Projection, HorizontalFieldOfViewFollowsTheAspect) {
    Camera* cam = MakeCamera(Vec3(0));
    cam->horizontalFieldOfView = 66;
    const Vec3 edge = cam->WorldToViewportPoint(Vec3(std::tan(33.0f * Deg2Rad), 0, 1));
    EXPECT_NEAR(edge.x, 1.0f, 1e-4f);
    const float expected = 2 * std::atan(std::tan(33.0f * Deg2Rad) * 960.0f / 540.0f) * Rad2Deg;
    EXPECT_NEAR(cam->verticalFieldOfView(), expected, 1e-3f);
    Screen::SetSize(1080, 1080);
    EXPECT_NEAR(cam->verticalFieldOfView(), 66.0f, 1e-3f) << "square: the same both ways";
    cam->horizontalFieldOfView = 0;
    EXPECT_EQ(cam->verticalFieldOfView(), 60.0f);
}

TEST_F(Renderers, ViewModelHasItsOwnFieldOfView) {
    Camera* cam = MakeCamera(Vec3(0), Vec3(0), 95);
    EXPECT_EQ(cam->viewModelProjectionMatrix(), cam->projectionMatrix()) << "0 uses the camera's field";
    cam->viewModelFieldOfView = 60;
    // A point at the view model's 30 degree edge projects to the top of the screen.
    const Vec4 clip = cam->viewModelProjectionMatrix() * Vec4(0, std::tan(30.0f * Deg2Rad), 1, 1);
    EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-4f);
}

TEST_F(Renderers, MaterialMakesAnInstanceSharedMaterialDoesNot) {
    auto shared = Material::Create(ShaderKind::Lit, Colors::white, "Skin");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>(Mesh::Primitive(Mesh::PrimitiveType::Box), shared);
    auto* rb = b->AddComponent<MeshRenderer>(Mesh::Primitive(Mesh::PrimitiveType::Box), shared);
    EXPECT_EQ(ra->sharedMaterial(), shared);
    Material* own = ra->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(ra->material(), own);  // made once
    own->SetInt("_grayScale", 1);
    own->color = Colors::red;
    EXPECT_EQ(shared->GetInt("_grayScale"), 0);
    EXPECT_EQ(rb->sharedMaterial()->color, Colors::white);
    EXPECT_EQ(own->grayScale(), 1);
    EXPECT_EQ(own->GetInt("_missing"), 0);
    // Changing the shared one reaches every renderer still sharing it.
    shared->SetFloat("_Emission", 0.5f);
    EXPECT_EQ(rb->sharedMaterial()->emission(), 0.5f);
}

TEST(Meshes, PrimitivesHaveTheirSizeAndFaceOutwards) {
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        Vec3 size;
    } cases[] = {
        {"box", Mesh::Box(Vec3(1, 2, 3)), {1, 2, 3}},
        {"sphere", Mesh::Sphere(0.5f, 8), {1, 1, 1}},
        {"capsule", Mesh::Capsule(0.25f, 2.0f), {0.5f, 2, 0.5f}},
        {"cylinder", Mesh::Cylinder(0.5f, 1.0f), {1, 1, 1}},
        {"plane", Mesh::Plane(Vec2(4, 6)), {4, 0, 6}},
        {"quad", Mesh::Quad(Vec2(2, 1)), {2, 1, 0}},
        {"rounded box", Mesh::RoundedBox(Vec3(1, 0.5f, 2), 0.1f), {1, 0.5f, 2}},
    };
    for (auto& c : cases) {
        EXPECT_NEAR(glm::distance(c.mesh->bounds().size(), c.size), 0, 1e-3f) << c.what;
        ASSERT_FALSE(c.mesh->indices.empty()) << c.what;
        // Every triangle is wound the same way relative to its normals (the
        // renderer culls the other side).
        for (size_t i = 0; i + 2 < c.mesh->indices.size(); i += 3) {
            const auto& a = c.mesh->vertices[c.mesh->indices[i]];
            const auto& b = c.mesh->vertices[c.mesh->indices[i + 1]];
            const auto& d = c.mesh->vertices[c.mesh->indices[i + 2]];
            const Vec3 fn = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(fn) < 1e-9f) continue;
            ASSERT_LT(glm::dot(fn, a.normal + b.normal + d.normal), 0) << c.what << " triangle " << i / 3;
        }
    }
    // Flat shading gives each triangle its face normal.
    auto flat = Mesh::Sphere(1, 4, true);
    for (size_t i = 0; i + 2 < flat->indices.size(); i += 3)
        EXPECT_EQ(flat->vertices[flat->indices[i]].normal, flat->vertices[flat->indices[i + 1]].normal);
}

using Particles = RenderFixture;

TEST_F(Particles, BurstsLoopsStopAndLifetime) {
    GameObject* go = GameObject::Create("Fx");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 12}, {0.5f, 8}};
    ps->startLifetime = Vec2(0.8f, 0.8f);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Simulate(0.3f);  // the first burst has lived 0.8 s
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Looping emitter at 20 per second; Stop keeps live particles until they die.
    ps->loop = true;
    ps->bursts.clear();
    ps->rateOverTime = 20;
    ps->Play();
    for (int i = 0; i < 10; ++i) ps->Simulate(0.05f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    ps->Simulate(1.0f);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    ps->Simulate(0.5f);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, GravityColourAndSizeOverLifeAndSimulationSpace) {
    GameObject* go = GameObject::Create("Fx");
    go->transform().setPosition(Vec3(5, 0, 0));
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->startSpeed = Vec2(0);
    ps->shape = ParticleSystem::Shape::Point;
    ps->startLifetime = Vec2(2, 2);
    ps->startSize = Vec2(1, 1);
    ps->gravityModifier = 1;
    ps->colorOverLifetime.keys = {{0, Color(1)}, {1, Color(1, 1, 1, 0)}};
    ps->sizeOverLifetime.keys = {{0, 1.0f}, {1, 3.0f}};
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->Play();
    ps->Emit(1);
    for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);  // 1 s of free fall
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(ps->WorldPosition(p).y, -0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 0.01f);
    EXPECT_NEAR(ps->SizeOf(p), 2.0f, 0.02f);
    // World space: moving the emitter leaves the particle; local: it follows.
    go->transform().setPosition(Vec3(-5, 0, 0));
    EXPECT_NEAR(ps->WorldPosition(p).x, 5, 1e-3f);
    ps->Clear();
    ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
    ps->Emit(1);
    go->transform().setPosition(Vec3(7, 0, 0));
    EXPECT_NEAR(ps->WorldPosition(ps->Particles()[0]).x, 7, 1e-3f);
}

TEST_F(Particles, UpdateRunsWithTheFrameAndPlayOnAwake) {
    GameObject* go = GameObject::Create("Fx");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 100;
    EXPECT_FALSE(ps->isPlaying());
    Engine::Frame(1.0 / 120.0);
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 12; ++i) Engine::Frame(1.0 / 120.0);
    EXPECT_GT(ps->particleCount(), 5);
}

TEST(Sprites, LoadedByNameWithBordersAndMissingOnesAreNull) {
    const auto dir = std::filesystem::temp_directory_path() / ("flick_sprites_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sprites");
    const uint8_t px[2 * 3 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 9, 9, 9, 9};
    ASSERT_TRUE(stbi_write_png((dir / "Sprites" / "Dot.png").c_str(), 2, 3, 4, px, 8));
    std::ofstream(dir / "Sprites" / "Broken.png") << "not a png";
    std::ofstream(dir / "SpriteSlices.txt") << "# name left top right bottom\nDot 1 2 0 1\n";
    App::SetResourceDir(dir);
    SpriteLibrary::Clear();
    auto dot = SpriteLibrary::Get("Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->size(), Vec2(2, 3));
    EXPECT_EQ(dot->texture()->pixels()[0], 255);
    EXPECT_EQ(dot->border, Vec4(1, 1, 0, 2));  // left, bottom, right, top
    EXPECT_EQ(SpriteLibrary::Get("Dot"), dot);  // cached
    EXPECT_EQ(SpriteLibrary::Get("Missing"), nullptr);
    EXPECT_EQ(SpriteLibrary::Get("Broken"), nullptr);
    // The top-left texel of the image is at uv (0, 0).
    EXPECT_EQ(dot->UV(Vec2(0, 1)), Vec2(0, 0));
    SpriteLibrary::Clear();
    std::filesystem::remove_all(dir);
}

} // namespace engine::test
