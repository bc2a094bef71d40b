/*
 * The shared trigger handler decides whether a collider may break the piece, then calls the
 * derived Broke, which leaves the common work to BreakPieces. The broken flag set there makes
 * every later entry or direct call harmless to repeat.
 */
#include "props/GlassBreak.h"

#include <algorithm>

#include "audio/EasyVibration.h"
#include "audio/SoundManager.h"
#include "combat/EnemyHealth.h"
#include "diag/DebugControls.h"
#include "enemies/ChickenJump.h"
#include "enemies/ChickenPhysic.h"
#include "diag/PlayStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "props/PropTarget.h"
#include "props/Shatter.h"

using namespace engine;

namespace {
// The debug key's listener is one for all panes.
const int debugKeyOwner = 0;
} // namespace

void Breakable::OnTriggerEnter(Collider& other) {
    // A ragdoll brings several colliders; those arriving after the break stop here, so the
    // enemy-break hook is not run again.
    if (broken) return;
    // A ball returns whether or not it breaks this kind, so it never reaches the enemy check
    // below.
    if (other.gameObject().layer() == Layers::DestroyBall) {
        if (BrokenByDestroyBall()) Broke();
        return;
    }
    const props::PropTarget t = props::Resolve(other);
    if (!t.physic) return;
    if (!CanBreakFor(*t.physic)) return;
    Broke();
    // A body that is already dead still breaks the piece but is not killed again.
    if (EnemyHealth* h = t.health; h && !h->IsDeath()) h->Death("glass");
    AfterEnemyBreak();
}

bool GlassBreak::CanBreakFor(const PhysicBase& physic) const {
    // An animal breaks a pane in mid-leap, or flying dead; one walking into it does not.
    if (const ChickenPhysic* c = dynamic_cast<const ChickenPhysic*>(&physic)) {
        // The leap component is optional; without it only a dead animal breaks the pane.
        const ChickenJump* j = c->gameObject().GetComponent<ChickenJump>();
        return (j && j->isJumpNow) || c->IsDeath();
    }
    return physic.IsRagDoll;  // walking enemies do not break glass
}

bool Breakable::BreakPieces(const std::string& sound, float volume) {
    if (broken) return false;
    // Set before the steps below, so a call made while they run already gets false.
    broken = true;
    if (Collider* c = collider.Get()) c->setEnabled(false);
    SoundManager::PlaySound(sound, false, false, 1, false, volume, 0, 0.1f);
    if (GameObject* g = glass1.Get()) g->SetActive(false);
    if (GameObject* g = glass2.Get()) {
        // The shattered piece starts inactive, so it is shown before its shards are told to burst.
        g->SetActive(true);
        if (auto* s = g->GetComponent<props::Shatter>()) s->Burst();
    }
    if (NavMeshObstacle* o = obstacle.Get()) o->setEnabled(false);
    PlayStats::Count("panesBroken");
    return true;
}

void GlassBreak::Start() {
    // All panes register under one shared owner, so a key press runs a single listener. It
    // captures no pane and looks up the current ones when pressed.
    DebugControls::BreakGlassKey.AddUnique(&debugKeyOwner, [] {
        for (GlassBreak* g : All()) g->Broke();
    });
}

std::vector<GlassBreak*> GlassBreak::All() { return FindObjectsOfType<GlassBreak>(); }

void GlassBreak::Broke() {
    // A repeated call must not vibrate or schedule the destruction again.
    if (!BreakPieces(sound, volume)) return;
    EasyVibration::Vibrate(VibrationType::Norm30);
    GameObject::Destroy(&gameObject(), destroyDelay);
}

void WallBreak::Broke() { BreakPieces("GlassBroke", 0.06f); }

// A wall vibrates only when an enemy breaks it, while a pane does so in Broke, whatever the cause.
void WallBreak::AfterEnemyBreak() { EasyVibration::Vibrate(VibrationType::Norm30); }
