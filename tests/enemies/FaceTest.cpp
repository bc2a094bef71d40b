// The enemies' painted faces: each enemy shows exactly one living face,
// picked on the cosmetic stream (the same seed gives the same faces, another
// seed others, and every face turns up), drawn from the one atlas with one
// shared mesh per face; at death the living face gives way to the
// knocked-out one.
#include <gtest/gtest.h>

#include <set>

#include "CombatFixture.h"
#include "content/EnemyPrefabs.h"
#include "content/FaceArt.h"
#include "diag/PlayStats.h"
#include "enemies/EnemyAccessories.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace engine;
using combat_test::CombatTest;
namespace faces = content::faces;

class FaceTest : public CombatTest {
protected:
    // Builds `count` enemies (stickmen, men and women in turn) under a fresh
    // zone object, lets them take their looks, and returns the faces chosen.
    std::vector<int> Crowd(uint64_t seed, int count, std::vector<GameObject*>* made = nullptr) {
        Random::InitState(seed);
        GameObject* zone = GameObject::Create("Zone");
        std::vector<GameObject*> enemies;
        for (int i = 0; i < count; ++i) {
            content::EnemyData e;
            e.kind = i % 3 == 0 ? content::EnemyKind::Stickman : i % 3 == 1 ? content::EnemyKind::Man : content::EnemyKind::Woman;
            e.pose.position = Vec3(float(i % 8) * 1.2f - 4, 0, 10 + float(i / 8) * 1.5f);
            e.pose.rotation = Vec3(0, 180, 0);
            enemies.push_back(e.kind == content::EnemyKind::Stickman
                                  ? content::MakeStickman(e, &zone->transform())
                                  : content::MakePerson(e, &zone->transform(), e.kind == content::EnemyKind::Woman));
        }
        Step();
        std::vector<int> chosen;
        for (GameObject* g : enemies) {
            RandomSmiles* s = g->GetComponent<RandomSmiles>();
            chosen.push_back(s ? s->chosen : -2);
        }
        if (made) *made = enemies;
        else {
            GameObject::Destroy(zone);
            Step();
        }
        return chosen;
    }
    // The living faces' renderers shown on an enemy.
    static std::vector<MeshRenderer*> ShownFaces(GameObject* enemy) {
        std::vector<MeshRenderer*> out;
        for (MeshRenderer* r : enemy->GetComponentsInChildren<MeshRenderer>(false))
            if (r->sharedMaterial() && r->sharedMaterial()->mainTexture == faces::Atlas()) out.push_back(r);
        return out;
    }
};

TEST_F(FaceTest, TheSeedDecidesTheFacesAndEveryFaceTurnsUp) {
    const std::vector<int> a = Crowd(11, 48), again = Crowd(11, 48), other = Crowd(12, 48);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    std::set<int> seen;
    for (const auto* list : {&a, &other})
        for (int c : *list) {
            ASSERT_GE(c, 0);
            ASSERT_LT(c, faces::kLivingFaces);
            seen.insert(c);
        }
    EXPECT_EQ(seen.size(), size_t(faces::kLivingFaces));
}

TEST_F(FaceTest, OneLivingFaceShowsFromTheSharedAtlasInTheInkOfTheHead) {
    std::vector<GameObject*> enemies;
    const std::vector<int> chosen = Crowd(5, 6, &enemies);
    EXPECT_EQ(PlayStats::Current().counts["facesWorn"], 6) << "the play record counts every face put on";
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(i);
        RandomSmiles* s = enemies[i]->GetComponent<RandomSmiles>();
        ASSERT_EQ(s->smiles.size(), size_t(faces::kLivingFaces));
        const std::vector<MeshRenderer*> shown = ShownFaces(enemies[i]);
        ASSERT_EQ(shown.size(), 1u);
        // Stickmen's dark heads get the light ink, men's and women's skin the dark.
        const faces::Ink ink = i % 3 == 0 ? faces::Ink::Light : faces::Ink::Dark;
        EXPECT_EQ(shown[0]->mesh, faces::Patch(faces::Face(chosen[i]), ink));
        EXPECT_EQ(shown[0]->sharedMaterial(), faces::FaceMaterial()) << "one material for every face";
        EXPECT_EQ(&shown[0]->gameObject(), s->smiles[size_t(chosen[i])].Get());
    }
}

TEST_F(FaceTest, AtDeathTheLivingFaceGivesWayToTheKnockedOutOne) {
    std::vector<GameObject*> enemies;
    Crowd(3, 2, &enemies);
    for (GameObject* e : enemies) {
        e->GetComponent<EnemyHealth>()->Death();
        Step();
        const std::vector<MeshRenderer*> shown = ShownFaces(e);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->gameObject().name(), faces::Name(faces::Face::KnockedOut));
    }
}

} // namespace
