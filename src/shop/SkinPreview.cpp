/*
 * Films one hand model in a scene of its own and hands the picture to an Image through a shared
 * render texture. The constructor builds the lasting parts with the camera off; Show puts a model
 * on the turntable and switches the camera on, and Hide reverses both. Tick moves the turntable
 * just while a skin is shown. Scene objects are held as Refs and looked up at each use, so a call
 * after they are gone does nothing.
 */
#include "shop/SkinPreview.h"

#include <cmath>

#include "content/HandPrefab.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

using namespace engine;

namespace {

constexpr int kTextureSize = 640;
// The hand's own tilt undone: fingers up, the back of the hand to the camera.
const Vec3 kUpright(-58, 0, 0);

// Walks the whole subtree, because the camera's mask accepts one layer and a child left on another
// would be missing from the picture.
void SetLayer(GameObject* go, int layer) {
    go->setLayer(layer);
    for (int i = 0; i < go->transform().childCount(); ++i) SetLayer(&go->transform().GetChild(i)->gameObject(), layer);
}

} // namespace

SkinPreview::SkinPreview(Image* image, float studioX) {
    GameObject* s = GameObject::Create("SkinPreviewStudio");
    GameObject::DontDestroyOnLoad(s);
    s->transform().setPosition(Vec3(studioX, -600, 0));
    studio = s;
    GameObject* table = GameObject::Create("Turntable", &s->transform());
    turntable = &table->transform();
    GameObject* cam = GameObject::Create("PreviewCamera", &s->transform());
    cam->transform().setLocalPosition(Vec3(0, 0.1f, -2.85f));
    Camera* c = cam->AddComponent<Camera>();
    c->isMainCamera = false;
    c->fieldOfView = 34;
    c->nearClipPlane = 0.5f;
    c->farClipPlane = 8;
    c->clearFlags = Camera::ClearFlags::SolidColor;
    // Zero alpha, so whatever lies behind the Image can show around the hand.
    c->backgroundColor = Color(0, 0, 0, 0);
    c->cullingMask = 1u << kLayer;
    c->depth = -10;
    target = std::make_shared<RenderTexture>(kTextureSize, kTextureSize);
    c->targetTexture = target;
    camera = c;
    c->setEnabled(false);
    if (image) image->setTexture(target);
}

SkinPreview::~SkinPreview() {
    if (GameObject* s = studio.Get()) GameObject::Destroy(s);
}

void SkinPreview::Show(HandView view) {
    Transform* table = turntable.Get();
    if (!table) return;
    // A repeated Show of the same skin keeps its model; after Hide the Ref is empty, so even the
    // same skin is built again.
    if (!model || shown != view) {
        if (GameObject* old = model.Get()) GameObject::Destroy(old);
        GameObject* m = content::MakeSkinModel(table, view);
        m->transform().setLocalEulerAngles(kUpright);
        m->transform().setLocalPosition(Vec3(0.03f, -0.08f, 0));
        SetLayer(m, kLayer);
        model = m;
        shown = view;
    }
    active = true;
    if (Camera* c = camera.Get()) c->setEnabled(true);
}

void SkinPreview::Hide() {
    active = false;
    if (Camera* c = camera.Get()) c->setEnabled(false);
    if (GameObject* old = model.Get()) GameObject::Destroy(old);
    model.Reset();
}

void SkinPreview::Gesture(const char* trigger) {
    GameObject* m = model.Get();
    if (!m) return;
    if (Animator* a = m->GetComponentInChildren<Animator>()) a->SetTrigger(trigger);
}

void SkinPreview::Tick(float dt) {
    if (!active) return;
    angle += dt;
    // A sway, not a full turn: 28 degrees to either side, one cycle in about 7 seconds (2π ÷ 0.9).
    if (Transform* t = turntable.Get()) t->setLocalEulerAngles(Vec3(8, std::sin(angle * 0.9f) * 28.0f, 0));
}
