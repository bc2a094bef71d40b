// World poses are cached and a change marks only what hangs below the changed
// transform; versions tell physics and rendering whether a pose moved. After
// any mix of changes, reparenting and reads (reads clean caches part of the
// way up and down a tree), every world pose must equal the one composed from
// the local values, and a version must change exactly when the transform or
// one of its parents changed.
#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TransformVersionTest : public testing_support::EngineFixture {};

Mat4 Composed(const Transform& t) {
    Mat4 local = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1), t.localScale());
    return t.parent() ? Composed(*t.parent()) * local : local;
}

bool Below(const Transform* t, const Transform* changed) {
    for (; t; t = t->parent())
        if (t == changed) return true;
    return false;
}

TEST_F(TransformVersionTest, PosesAndVersionsFollowEveryChangeInATree) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-2, 2);
    std::vector<Transform*> nodes;
    for (int i = 0; i < 40; ++i) {
        Transform* parent = nodes.empty() || rng() % 5 == 0 ? nullptr : nodes[rng() % nodes.size()];
        nodes.push_back(&GameObject::Create("t" + std::to_string(i), parent)->transform());
    }
    std::vector<uint64_t> before(nodes.size());
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        for (size_t i = 0; i < nodes.size(); ++i) before[i] = nodes[i]->Version();
        Transform* t = nodes[rng() % nodes.size()];
        switch (rng() % 6) {
        case 0: t->setLocalPosition(Vec3(u(rng), u(rng), u(rng))); break;
        case 1: t->setLocalRotation(EulerToQuat(Vec3(u(rng), u(rng), u(rng)) * 40.0f)); break;
        case 2: t->setLocalScale(Vec3(1.0f + u(rng) * 0.2f)); break;
        case 3: t->setPosition(Vec3(u(rng), u(rng), u(rng))); break;
        case 4: t->SetParent(rng() % 4 == 0 ? nullptr : nodes[rng() % nodes.size()], rng() % 2 == 0); break;
        case 5: t->SetLocalPositionAndRotation(Vec3(u(rng)), EulerToQuat(Vec3(0, u(rng) * 90, 0))); break;
        }
        // A refused reparent (under its own child) or one to the same parent changes nothing.
        const bool changed = t->Version() != before[size_t(std::find(nodes.begin(), nodes.end(), t) - nodes.begin())];
        for (size_t i = 0; i < nodes.size(); ++i) {
            const bool moved = changed && Below(nodes[i], t);
            EXPECT_EQ(nodes[i]->Version() != before[i], moved) << "node " << i;
            EXPECT_GE(nodes[i]->Version(), before[i]) << "node " << i;
        }
        // Read a few, in random order, leaving the rest stale.
        for (int r = 0; r < 4; ++r) {
            Transform* read = nodes[rng() % nodes.size()];
            const Mat4 want = Composed(*read);
            const Mat4& got = read->localToWorldMatrix();
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k < 4; ++k) ASSERT_NEAR(got[c][k], want[c][k], 1e-3f) << "column " << c << " row " << k;
        }
    }
    for (Transform* t : nodes) {
        const Vec3 want = Vec3(Composed(*t)[3]);
        EXPECT_NEAR(glm::length(t->position() - want), 0.0f, 1e-3f);
    }
}

TEST_F(TransformVersionTest, AChildReadBetweenTwoParentChangesStillFollows) {
    // The case a cache that stops at dirty transforms could get wrong: the
    // child is read (cleaning it and its parents) while a grandchild stays
    // stale, then the top moves again.
    Transform& top = GameObject::Create("top")->transform();
    Transform& mid = GameObject::Create("mid", &top)->transform();
    Transform& leaf = GameObject::Create("leaf", &mid)->transform();
    leaf.setLocalPosition({0, 0, 1});
    EXPECT_NEAR(leaf.position().z, 1.0f, 1e-6f);
    top.setLocalPosition({1, 0, 0});
    EXPECT_NEAR(mid.position().x, 1.0f, 1e-6f);  // leaf not read
    const uint64_t v = leaf.Version();
    top.setLocalPosition({2, 0, 0});
    EXPECT_NE(leaf.Version(), v);
    EXPECT_NEAR(leaf.position().x, 2.0f, 1e-6f);
    EXPECT_NEAR(leaf.position().z, 1.0f, 1e-6f);
    // Moved under another parent: its pose and version follow the new one.
    Transform& other = GameObject::Create("other")->transform();
    other.setLocalPosition({0, 5, 0});
    leaf.SetParent(&other, false);
    const uint64_t underOther = leaf.Version();
    top.setLocalPosition({3, 0, 0});
    EXPECT_EQ(leaf.Version(), underOther) << "the old parent's moves no longer reach it";
    other.setLocalPosition({0, 6, 0});
    EXPECT_NE(leaf.Version(), underOther);
    EXPECT_NEAR(leaf.position().y, 6.0f, 1e-6f);
}

} // namespace
