/*
 * Runs the ragdoll through its three uses: thrown onto a floor, losing a part, and driven by
 * transforms before going dynamic. Each test builds the doll, changes it between steps and then
 * reads poses, joint counts or ray hits. The parts, bodies and layout vectors share one index
 * order, which the loops rely on.
 */
#include "PhysicsFixture.h"
#include "RagdollBuilder.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, RagdollFallsToRestOnTheFloor) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(30, 1, 30), false);
    ragdoll::Built r = ragdoll::Build(Vec3(0, 2, 0));
    Step();
    // Eleven parts, and each but the root carries one joint to its parent.
    EXPECT_EQ(PhysicsSystem::Get().JointCount(), 10u);
    for (size_t i = 0; i < r.parts.size(); ++i)  // each part's collider belongs to its own (nearest) body
        EXPECT_EQ(r.parts[i]->GetComponent<Collider>()->attachedRigidbody(), r.bodies[i]);
    // A flick: the root is launched forwards and up.
    r.bodies[0]->AddForce(Vec3(0, 30, 60), ForceMode::Impulse);
    const auto& layout = ragdoll::Parts();
    std::vector<float> rest;
    // Rest distances come from the layout and start at part 1, so part i is stored at i - 1. Head
    // to Chest, for example, is 1.74 - 1.35 = 0.39.
    for (size_t i = 1; i < layout.size(); ++i)
        rest.push_back(glm::length(layout[i].pos - layout[size_t(layout[i].parent)].pos));
    float maxStretch = 0;
    for (int f = 0; f < 600; ++f) {
        Step();
        for (size_t i = 1; i < layout.size(); ++i) {
            float d = glm::distance(r.parts[i]->transform().position(),
                                    r.parts[size_t(layout[i].parent)]->transform().position());
            // Starting from zero, this records only lengthening; parts drawing closer do not
            // count.
            maxStretch = std::max(maxStretch, d - rest[i - 1]);
        }
    }
    EXPECT_LT(maxStretch, 0.15f) << "joints keep the parts together";
    for (size_t i = 0; i < r.parts.size(); ++i) {
        Vec3 p = r.parts[i]->transform().position();
        SCOPED_TRACE(layout[i].name);
        ASSERT_TRUE(IsFinite(p));
        EXPECT_GT(p.y, 0.0f) << "above the floor";
        EXPECT_LT(p.y, 0.6f) << "lying down";
        EXPECT_LT(glm::length(r.bodies[i]->velocity()), 0.3f) << "at rest";
    }
    EXPECT_GT(r.parts[0]->transform().position().z, 1.0f) << "it flew forwards";
}

TEST_F(PhysicsTest, JointPresenceAndRemovalWithTheConnectedBody) {
    ragdoll::Built r = ragdoll::Build(Vec3(0, 5, 0));
    Step();
    EXPECT_NE(r.parts[2]->GetComponent<CharacterJoint>(), nullptr);
    EXPECT_EQ(r.parts[0]->GetComponent<CharacterJoint>(), nullptr);
    EXPECT_TRUE(r.parts[2]->GetComponent<CharacterJoint>()->IsConnected());
    // Destroying the head leaves the other joints working.
    GameObject::Destroy(r.parts[2]);
    Step();
    EXPECT_EQ(PhysicsSystem::Get().JointCount(), 9u);
    Step(50);
    for (size_t i = 0; i < r.parts.size(); ++i) {
        // The head is destroyed, so its pointer must not be used again.
        if (i == 2) continue;
        EXPECT_TRUE(IsFinite(r.parts[i]->transform().position()));
    }
}

TEST_F(PhysicsTest, AnimatedRagdollFollowsItsTransformsWhileKinematic) {
    ragdoll::Built r = ragdoll::Build(Vec3(0, 0, 0));
    for (auto* rb : r.bodies) {
        rb->setIsKinematic(true);
        // The root keeps detecting collisions, so the first ray can find it.
        if (rb != r.bodies[0]) rb->setDetectCollisions(false);
    }
    Step();
    // The other parts are nested under the root and move with it.
    r.root->transform().setPosition(Vec3(5, 0, 0));  // the whole enemy walks
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->name(), "Pelvis") << "only the root part is visible while animated";
    for (auto* rb : r.bodies) {
        rb->setIsKinematic(false);
        rb->setDetectCollisions(true);
    }
    Step();
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit));
    // The head sits highest, its top near 1.86 against 1.1 for the pelvis, so a ray from above now
    // meets it first.
    EXPECT_EQ(hit.collider->name(), "Head");
}

} // namespace
} // namespace physics_test
