/*
 * Switches off or removes single parts of the running game, such as rigid bodies, agents,
 * animators, enemy renderers, lights or the interface, and shows the last level's frame-rate
 * figures. Some actions toggle and keep their state in a flag or a reference; the deletions cannot
 * be taken back. Typed text can also move the level counter and finish the current level. The
 * second class is a button that finishes the level, fading in when a level starts and out when it
 * finishes.
 */
#include "diag/PerformenceTest.h"

#include <charconv>

#include "combat/EnemyHealth.h"
#include "combat/Hand.h"
#include "combat/PhysicBase.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "ui/MainCanvas.h"

using namespace engine;

// ---- the window ----

void PerformenceTest::Start() { camera = Camera::main(); }

std::string PerformenceTest::FpsText(int perc1, int perc5, int avg) {
    return "perc1:" + std::to_string(perc1) + " perc5:" + std::to_string(perc5) + " avg:" + std::to_string(avg);
}

// The label is refreshed on closing as well as on opening; without a level result it keeps its old
// text.
void PerformenceTest::OpenCloseWindow() {
    if (GameObject* c = container.Get()) c->SetActive(!c->activeSelf());
    const LevelResult* r = GameManager::GetLevelResult();
    Text* label = fps.Get();
    if (r && label) label->setText(FpsText(r->FPS_perc1, r->FPS_perc5, r->FPS_avg));
}

// Destroys just the Rigidbody components, unlike DeleteCorpses, which destroys whole objects.
void PerformenceTest::DeleteAllPhysics() {
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>(true)) GameObject::Destroy(body);
}

// The flag flips first, so the first press sets speed 0 and the second sets agentSpeed. Agents
// created in between are not touched until the next press.
void PerformenceTest::StopAll() {
    isStopAll = !isStopAll;
    const float speed = isStopAll ? 0.0f : agentSpeed;
    for (NavMeshAgent* agent : FindObjectsOfType<NavMeshAgent>(true)) agent->speed = speed;
}

void PerformenceTest::DeleteHands() {
    Hand* hand = Hand::Instance();
    if (!hand) return;
    // The view in use is spared because the hand still refers to it; entries whose object is
    // already gone are skipped.
    HandViewHolder* worn = hand->GetCurrentHand();
    for (const Ref<HandViewHolder>& view : hand->GetHands())
        if (HandViewHolder* v = view.Get(); v && v != worn) GameObject::Destroy(&v->gameObject());
}

void PerformenceTest::SetFixedTime() { Time::setFixedDeltaTime(testFixedStep); }

// Picks bodies by their ragdoll state and does not look at health.
void PerformenceTest::DeleteCorpses() {
    for (PhysicBase* target : FindObjectsOfType<PhysicBase>())
        if (target->IsRagDoll) GameObject::Destroy(&target->gameObject());
}

void PerformenceTest::DisableUI() {
    // Once hidden the canvas is inactive and no longer found: keep hold of it.
    if (GameObject* hidden = hiddenCanvas.Get()) {
        hidden->SetActive(true);
        hiddenCanvas.Reset();
        return;
    }
    MainCanvas* main = FindObjectOfType<MainCanvas>();
    if (!main) {
        FLICK_LOG("performance test: no interface canvas is marked as the main one");
        return;
    }
    hiddenCanvas = &main->gameObject();
    main->gameObject().SetActive(false);
}

// Works on the camera remembered by Start, so switching it back on needs no lookup of a main
// camera while it is disabled.
void PerformenceTest::CameraEnableDisable() {
    if (Camera* cam = camera.Get()) cam->setEnabled(!cam->enabled());
}

// One flag drives all enemies, so animators that were in different states end up alike after a
// press.
void PerformenceTest::DisableAnimators() {
    animatorsOff = !animatorsOff;
    for (EnemyHealth* enemy : FindObjectsOfType<EnemyHealth>())
        for (Animator* a : enemy->gameObject().GetComponentsInChildren<Animator>(true)) a->setEnabled(!animatorsOff);
}

// Turns off drawing components only: the enemy objects stay active and go on taking part in the
// game. Pressing again changes nothing.
void PerformenceTest::DisableEnemiesView() {
    for (EnemyHealth* enemy : FindObjectsOfType<EnemyHealth>()) {
        GameObject& e = enemy->gameObject();
        for (auto* r : e.GetComponentsInChildren<SkinnedMeshRenderer>(true)) r->setEnabled(false);
        for (auto* r : e.GetComponentsInChildren<MeshRenderer>(true)) r->setEnabled(false);
        for (auto* r : e.GetComponentsInChildren<SpriteRenderer>(true)) r->setEnabled(false);
        for (auto* r : e.GetComponentsInChildren<BlobShadow>(true)) r->setEnabled(false);
    }
}

// Accepts a whole number with an optional sign and nothing around it: "12" gives 12, "+7" gives 7
// and "-3" gives -3. Empty text, a lone "+", "12a", a leading space and a value too large for int
// all give nullopt.
std::optional<int> PerformenceTest::ParseLevelNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;  // from_chars takes a minus sign only
    // Once a plus has been skipped, a minus here would let "+-5" through as -5, so that pair is
    // refused.
    if (first == last || (*first == '-' && first != text.data())) return std::nullopt;
    int n = 0;
    const auto [end, error] = std::from_chars(first, last, n);
    // Parsing stops at the first character that is not a digit, so "12a" yields 12 without an
    // error; only the end check rejects it.
    if (error != std::errc() || end != last) return std::nullopt;
    return n;
}

// Converts the 1-based number a person types to a 0-based index: 5 gives 4, while 1, 0 and -3 all
// give 0. Clamping before subtracting also keeps the lowest int from overflowing.
int PerformenceTest::LevelIndexFor(int levelNumber) { return std::max(levelNumber, 1) - 1; }

void PerformenceTest::StartLevel() {
    InputField* field = level.Get();
    const std::optional<int> n = field ? ParseLevelNumber(field->text()) : std::nullopt;
    if (!n) {
        FLICK_LOG("performance test: \"" << (field ? field->text() : "") << "\" is not a level number");
        return;
    }
    // Moving the counter without finishing the level would lose the level
    // the player is on: jump only while a level can still be finished.
    if (!GameManager::CanFinishLevel()) {
        FLICK_LOG("performance test: no level is being played, nothing to jump from");
        return;
    }
    // The counter moves first, so FinishLevel already runs with the new index.
    LevelsManager::SetLevel(LevelIndexFor(*n));
    GameManager::FinishLevel();
}

void PerformenceTest::SetSimpleLit() {
    for (EnemyHealth* enemy : FindObjectsOfType<EnemyHealth>()) enemy->MakeGrayScale();
}

void PerformenceTest::ToggleLight(const char* objectName) {
    GameObject* go = GameObject::Find(objectName);
    // A missing object and an object without a Light end in the same log message.
    Light* light = go ? go->GetComponent<Light>() : nullptr;
    if (!light) {
        FLICK_LOG("performance test: no light named \"" << objectName << "\"");
        return;
    }
    light->setEnabled(!light->enabled());
}

void PerformenceTest::DisableMainDirectionalLight() { ToggleLight(mainLightName); }
void PerformenceTest::DisableSecondDirectionalLight() { ToggleLight(secondLightName); }

// ---- the next-level button ----

void DebugNextLevelButton::Start() {
    // The handlers hold a Ref and test it on each call, so one that outlives the button does
    // nothing. Passing this as the key lets OnDestroy remove exactly these subscriptions.
    Ref<DebugNextLevelButton> self(this);
    if (Button* b = button.Get()) b->onClick.AddUnique(this, [self] {
            if (DebugNextLevelButton* d = self.Get()) d->OnButtonClick();
        });
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (DebugNextLevelButton* d = self.Get()) d->Show();
    });
    GameManager::OnFinishLevel.AddUnique(this, [self](int) {
        if (DebugNextLevelButton* d = self.Get()) d->Hide();
    });
}

void DebugNextLevelButton::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.RemoveAll(this);
    GameManager::OnStartLevel.RemoveAll(this);
    GameManager::OnFinishLevel.RemoveAll(this);
    // The fade's callbacks hold a plain pointer to the group, so the tween must not run on after
    // the button is gone.
    if (CanvasGroup* g = canvasGroup.Get()) Tween::Kill(g);
}

void DebugNextLevelButton::OnButtonClick() { GameManager::FinishLevel(); }

namespace {
void FadeGroup(CanvasGroup* g, float to, float seconds) {
    // Ends a fade still under way, otherwise Show and Hide could both write the alpha. The new
    // fade starts from the current alpha, so a reversal does not jump.
    Tween::Kill(g);
    Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, to, seconds);
}
} // namespace

void DebugNextLevelButton::Show() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    FadeGroup(g, 1, showSeconds);
    g->setInteractable(true);
    g->setBlocksRaycasts(true);
}

void DebugNextLevelButton::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    FadeGroup(g, 0, hideSeconds);
    // Input is cut at once, not when the fade ends, so a second press on the fading button cannot
    // finish another level.
    g->setInteractable(false);
    g->setBlocksRaycasts(false);
}
