/*
 * Sets up physics tests so that time advances by one known step per frame, and supplies ready-made
 * boxes, balls and a callback recorder. A test places objects with the static builders, advances
 * with Step, then reads positions or what a Recorder attached to an object has logged.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public testing_support::EngineFixture {
protected:
    // Step reads the fixed step length on each call, so a test that changes it still gets one
    // physics step per frame. With the 0.01 set here, 100 frames make one second.
    void SetUp() override {
        EngineFixture::SetUp();
        PhysicsSystem::Get();  // joins the frame loop
        Time::setFixedDeltaTime(0.01f);
    }

    // One frame of exactly one physics step.
    static void Step(int frames = 1) { EngineFixture::Step(frames, Time::fixedDeltaTime()); }

    // Without a body the object has just a collider, and the kinematic flag is ignored. The size
    // is the full extent, centred on the position.
    static GameObject* Box(const char* name, Vec3 pos, Vec3 size, bool withBody, bool kinematic = false,
                           bool trigger = false, int layer = 0) {
        BuildScope scope;
        GameObject* go = GameObject::Create(name);
        go->setLayer(layer);
        go->transform().setPosition(pos);
        if (withBody) go->AddComponent<Rigidbody>()->setIsKinematic(kinematic);
        auto* c = go->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return go;
    }
    // Follows the same rules as Box, with a sphere of the given radius.
    static GameObject* Ball(const char* name, Vec3 pos, float radius, bool withBody, bool kinematic = false,
                            bool trigger = false, int layer = 0) {
        BuildScope scope;
        GameObject* go = GameObject::Create(name);
        go->setLayer(layer);
        go->transform().setPosition(pos);
        if (withBody) go->AddComponent<Rigidbody>()->setIsKinematic(kinematic);
        auto* c = go->AddComponent<SphereCollider>();
        c->setRadius(radius);
        c->setIsTrigger(trigger);
        return go;
    }
};

// Records every physics callback its object receives.
class Recorder : public Behaviour {
public:
    // Entries are kept in order of arrival as a prefix and a name, such as "enter:floor". Being
    // plain text, they stay readable after the other object is destroyed.
    std::vector<std::string> log;
    std::vector<Collision> hits;
    void OnTriggerEnter(Collider& other) override { log.push_back("enter:" + other.name()); }
    void OnTriggerExit(Collider& other) override { log.push_back("exit:" + other.name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("hit:" + c.gameObject->name());
        hits.push_back(c);
    }
    // Matches whole entries, so the prefix has to be included: Count("hit:floor"), not
    // Count("floor").
    int Count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
};

} // namespace physics_test
