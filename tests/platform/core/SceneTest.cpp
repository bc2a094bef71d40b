/*
 * Loads scenes by name through registered builder functions and checks when a load completes, what
 * it destroys and what it keeps. The fixture registers two scenes whose Marker ids tell which
 * builder ran. Tests request a load, step frames, then look objects up again, because a load
 * replaces the objects of the previous scene.
 */
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Marker : public Behaviour {
public:
    int id = 0;
};

class SceneTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::RegisterBuilder("TestA", [](Scene&) {
            GameObject::Create("fromA")->AddComponent<Marker>()->id = 1;
        });
        SceneManager::RegisterBuilder("TestB", [](Scene&) {
            GameObject::Create("fromB")->AddComponent<Marker>()->id = 2;
        });
    }
};

TEST_F(SceneTest, LoadCompletesOnALaterFrameAndReplacesTheScene) {
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded.Add([&](const std::string& n) { loaded.push_back(n); });
    // Asked for during a frame: that frame does not complete the load, the next one does.
    struct Asker : Behaviour {
        // Kept both as the guard that makes Update ask just once and as the handle the test reads.
        std::shared_ptr<SceneManager::AsyncOperation> op;
        void Update() override {
            if (!op) op = SceneManager::LoadSceneAsync("TestA");
        }
    };
    Asker* asker = GameObject::Create("asker")->AddComponent<Asker>();
    Step();
    // Copied out before the next Step, because completing the load destroys the scene that asker
    // lives in; the shared pointer keeps the operation readable.
    auto op = asker->op;
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    Step();
    EXPECT_TRUE(op->isDone);
    ASSERT_EQ(loaded, std::vector<std::string>{"TestA"});
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "TestA");
    Ref<GameObject> a(GameObject::Find("fromA"));
    ASSERT_TRUE(a);
    SceneManager::LoadSceneAsync("TestB");
    Step(2);
    EXPECT_FALSE(a.Alive());
    ASSERT_NE(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>()->id, 2);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
    GameObject* keep = GameObject::Create("keep");
    GameObject::Create("child", &keep->transform());
    // Marking the root is enough: its child survives the load with it.
    GameObject::DontDestroyOnLoad(keep);
    Ref<GameObject> drop(GameObject::Create("drop"));
    SceneManager::LoadSceneAsync("TestA");
    Step(2);
    EXPECT_FALSE(drop.Alive());
    ASSERT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_NE(GameObject::Find("child"), nullptr);
    EXPECT_TRUE(GameObject::Find("keep")->scene()->isPersistent());
}

// A name without a builder still completes, so code waiting on isDone does not hang; the failure
// shows in LastError, which contains the name.
TEST_F(SceneTest, UnknownSceneLoadsEmptyAndReportsTheError) {
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    Step(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(SceneManager::LastError().find("Nowhere"), std::string::npos);
}

TEST_F(SceneTest, StartRunsOnTheFrameAfterTheLoad) {
    struct Starter : Behaviour {
        bool started_ = false;
        void Start() override { started_ = true; }
    };
    SceneManager::RegisterBuilder("TestC", [](Scene&) { GameObject::Create("s")->AddComponent<Starter>(); });
    SceneManager::LoadSceneAsync("TestC");
    Step();
    auto* s = FindObjectOfType<Starter>();
    ASSERT_NE(s, nullptr);
    // The load completes and builds the object within this one frame, yet Start waits for the
    // following one.
    EXPECT_FALSE(s->started_);
    Step();
    EXPECT_TRUE(s->started_);
}

} // namespace
