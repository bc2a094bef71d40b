// Finds by type keep their answers between changes of the world. Whatever
// happens to objects and components (made, woken late, switched off and on,
// moved under an inactive parent, destroyed at the frame's end or at once,
// from inside another component's OnDestroy), every find must give exactly
// what a fresh walk over all objects gives, in the same order.
#include <random>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Behaviour {};

// Looks for Bases while it is being destroyed, as a component unsubscribing
// from a singleton would.
class Watcher : public Behaviour {
public:
    static inline std::vector<std::vector<Base*>>* seen = nullptr;
    void OnDestroy() override {
        if (seen) seen->push_back(FindObjectsOfType<Base>());
    }
};

class FindByTypeTest : public testing_support::EngineFixture {
protected:
    template <typename T>
    static void ExpectSameAsScan(const std::string& when) {
        SCOPED_TRACE(when);
        World& w = World::Get();
        for (bool inactive : {false, true}) {
            const std::vector<T*> scan = w.ScanObjectsOfType<T>(inactive);
            // Asked twice: once found, once from the kept answer.
            for (int twice = 0; twice < 2; ++twice) {
                EXPECT_EQ(FindObjectsOfType<T>(inactive), scan) << "inactive " << inactive;
                EXPECT_EQ(FindObjectOfType<T>(inactive), scan.empty() ? nullptr : scan.front())
                    << "inactive " << inactive;
            }
        }
    }
    static void ExpectAllSame(const std::string& when) {
        ExpectSameAsScan<Base>(when);
        ExpectSameAsScan<Derived>(when);
        ExpectSameAsScan<Other>(when);
        ExpectSameAsScan<Component>(when);
    }
};

TEST_F(FindByTypeTest, KeptAnswersFollowEveryChangeOfTheWorld) {
    std::mt19937 rng(7);
    std::vector<Ref<GameObject>> objects;
    auto pick = [&]() -> GameObject* {
        std::vector<GameObject*> alive;
        for (auto& r : objects)
            if (GameObject* go = r.Get(); go && !go->IsDestroying()) alive.push_back(go);
        if (alive.empty()) return nullptr;
        return alive[std::uniform_int_distribution<size_t>(0, alive.size() - 1)(rng)];
    };
    for (int i = 0; i < 8; ++i) objects.emplace_back(GameObject::Create("o" + std::to_string(i)));
    for (int round = 0; round < 600; ++round) {
        const int op = std::uniform_int_distribution<int>(0, 10)(rng);
        GameObject* go = pick();
        std::string what;
        switch (op) {
        case 0: {
            GameObject* parent = (rng() % 2) ? pick() : nullptr;
            objects.emplace_back(GameObject::Create("n" + std::to_string(round), parent ? &parent->transform() : nullptr));
            what = "made";
            break;
        }
        case 1:
            if (go) go->AddComponent<Base>(), what = "Base added";
            break;
        case 2:
            if (go) go->AddComponent<Derived>(), what = "Derived added";
            break;
        case 3:
            if (go) go->AddComponent<Other>(), what = "Other added";
            break;
        case 4:
            if (go) go->SetActive(!go->activeSelf()), what = "switched";
            break;
        case 5:
            if (GameObject* parent = pick(); go && parent) go->transform().SetParent(&parent->transform()), what = "moved";
            break;
        case 6:
            if (go) GameObject::Destroy(go), what = "destroy queued";
            break;
        case 7:
            if (go) GameObject::DestroyImmediate(go), what = "destroyed at once";
            break;
        case 8:
            if (go && !go->Components().empty())
                GameObject::Destroy(go->Components()[rng() % go->Components().size()].get()), what = "component queued";
            break;
        case 9:
            Step();  // queued destructions happen; objects created inside a build scope wake
            what = "frame";
            break;
        case 10: {
            BuildScope scope;  // components wait to wake until the scope closes
            GameObject* fresh = GameObject::Create("b" + std::to_string(round), go ? &go->transform() : nullptr);
            fresh->AddComponent<Derived>();
            objects.emplace_back(fresh);
            ExpectAllSame("inside a build scope");
            what = "built";
            break;
        }
        }
        ExpectAllSame("round " + std::to_string(round) + ": " + what);
    }
}

TEST_F(FindByTypeTest, FindsDuringDestructionSeeOnlyWhatIsLeft) {
    std::vector<std::vector<Base*>> seen;
    Watcher::seen = &seen;
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    Base* ba = a->AddComponent<Base>();
    a->AddComponent<Watcher>();
    GameObject* b = GameObject::Create("b", &root->transform());
    b->AddComponent<Watcher>();
    b->AddComponent<Derived>();
    GameObject* keep = GameObject::Create("keep");
    Base* kept = keep->AddComponent<Derived>();
    ASSERT_EQ(FindObjectsOfType<Base>().size(), 3u);  // kept before the destruction starts
    GameObject::DestroyImmediate(root);
    Watcher::seen = nullptr;
    ASSERT_EQ(seen.size(), 2u);
    // Children go last first: b's watcher runs while a still stands, but b
    // itself is on its way out; then a's, with only the survivor left.
    EXPECT_EQ(seen[0], (std::vector<Base*>{ba, kept}));
    EXPECT_EQ(seen[1], std::vector<Base*>{kept});
    EXPECT_EQ(FindObjectsOfType<Base>(), std::vector<Base*>{kept});
}

} // namespace
