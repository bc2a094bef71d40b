#pragma once
// How an enemy gets about: the small surface MoveToTarget drives. The
// navigation mesh's agent implements it once navigation is in the game;
// until then (and in levels without a walkable mesh) StraightLineWalker does:
// it moves the enemy's root kinematically straight at the destination over
// the floor below it, turning to face the way it goes.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class EnemyAgent {
public:
    virtual ~EnemyAgent() = default;
    // An agent that is off does not move the enemy.
    virtual void SetAgentEnabled(bool on) = 0;
    virtual bool AgentEnabled() const = 0;
    virtual void SetDestination(const engine::Vec3& worldPosition) = 0;
    virtual float Speed() const = 0;
    virtual float StoppingDistance() const = 0;
};

class StraightLineWalker : public engine::Behaviour, public EnemyAgent {
public:
    float speed = 1.6f;              // metres per second
    float stoppingDistance = 0.6f;   // stays below the punch range
    float angularSpeed = 360;        // degrees per second
    // Height of the root above the floor while standing (the pelvis).
    float standHeight = 0.95f;

    void SetAgentEnabled(bool on) override;
    bool AgentEnabled() const override { return agentOn; }
    void SetDestination(const engine::Vec3& p) override {
        destination = p;
        hasDestination = true;
    }
    float Speed() const override { return speed; }
    float StoppingDistance() const override { return stoppingDistance; }
    const engine::Vec3& Destination() const { return destination; }
    bool HasArrived() const { return arrived; }

    void Update() override;

private:
    bool SnapToFloor(engine::Vec3& p) const;
    bool agentOn = false;
    bool hasDestination = false;
    bool arrived = false;
    engine::Vec3 destination{0};
};
