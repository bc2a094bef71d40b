#pragma once
// Breakables: a glass pane (GlassBreak) or a breakable wall (WallBreak)
// shatters when a flying enemy goes through it, and that enemy dies of the
// glass. A walking enemy does not break it; a wrecking ball (layer
// "DestroyBall") breaks a pane without killing anything. Breaking hides the
// intact piece, shows the shattered one (its shards fly as physics bodies),
// and lifts the navigation obstacle so enemies can walk through. A broken
// pane's object goes 2 s later; a broken wall stays.
#include <string>

#include "combat/PhysicBase.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include <vector>

namespace engine {
class Collider;
class GameObject;
class NavMeshObstacle;
}

class Breakable : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> glass1;  // intact
    engine::Ref<engine::GameObject> glass2;  // shattered, inactive until broken
    engine::Ref<engine::Collider> collider;  // the trigger volume
    engine::Ref<engine::NavMeshObstacle> obstacle;
    bool isBroken() const { return broken; }

    // Breaks it; once broken, does nothing.
    virtual void Broke() = 0;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // The common part of breaking: flag, trigger off, sound, pieces, obstacle.
    // False when it was already broken.
    bool BreakPieces(const std::string& sound, float volume);
    // Whether a wrecking ball breaks this kind.
    virtual bool BrokenByDestroyBall() const = 0;
    // Called after a flying enemy broke it.
    virtual void AfterEnemyBreak() {}
    // Whether this enemy's body breaks it: a flying ragdoll.
    virtual bool CanBreakFor(const PhysicBase& physic) const { return physic.IsRagDoll; }

private:
    bool broken = false;
};

class GlassBreak : public Breakable {
public:
    std::string sound = "GlassBroke";
    float volume = 0.06f;
    static constexpr float destroyDelay = 2;

    void Broke() override;
    // Hooks the debug key that breaks every pane.
    void Start() override;

    // Every active pane of the loaded scenes.
    static std::vector<GlassBreak*> All();

protected:
    bool BrokenByDestroyBall() const override { return true; }
    // Also an animal in mid-leap or dead (a walking one does not).
    bool CanBreakFor(const PhysicBase& physic) const override;
};

class WallBreak : public Breakable {
public:
    void Broke() override;

protected:
    bool BrokenByDestroyBall() const override { return false; }
    void AfterEnemyBreak() override;
};
