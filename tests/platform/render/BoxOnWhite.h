#pragma once
// The window probes' scene: a small portrait window with the renderer, and a
// dark box (turned about Z by `turn` degrees) in front of a camera that clears
// to white, so that a probe can count the box's pixels in what was drawn.
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace probe {

// False, said on standard error, when there is no display (the probe then exits with 3).
inline bool OpenProbeWindow() {
    engine::Display::SetWindowSize(270, 480);
    std::string error;
    if (!engine::Display::Open(0, 0, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    engine::Engine::AddSystem(&engine::Renderer::Instance());
    return true;
}

inline void AddBoxOnWhite(float turn) {
    using namespace engine;
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform().setPosition(Vec3(0, 0, -5));
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Colors::white;
    GameObject* box = GameObject::Create("Box");
    box->transform().setEulerAngles(Vec3(0, 0, turn));
    box->AddComponent<MeshRenderer>(Mesh::Box(Vec3(1.5f)), Material::Create(ShaderKind::Unlit, Colors::black, "Box"));
}

} // namespace probe
