/*
 * Runs small object trees through a real engine world and checks what a maintainer may rely on:
 * the order of lifecycle calls, activation, deferred destruction, lookups and transforms. Recorder
 * behaviours write into the log of the running test through a shared pointer that the fixture sets
 * and clears, and Data components carry plain values for lookups to find. A test builds objects,
 * advances frames with Step, then compares the log, handles or poses. Destroy takes effect at the
 * end of a frame, so checks made before and after a Step differ on purpose.
 */
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Points at the log of the running test and is null between tests. Engine code creates and calls
// the recorders, so a shared pointer spares handing them the log.
std::vector<std::string>* journal = nullptr;

// Records every lifecycle call with its object's name.
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Builds entries such as "a:Awake", which lets one log hold calls from several objects. With
    // no journal set the call is dropped.
    void Note(const char* what) {
        if (journal) journal->push_back(name() + ":" + what);
    }
};

class Data : public Component {
public:
    // Tests give different objects different values, so a lookup result shows which object it came
    // from.
    int value = 0;
};

class ObjectModelTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal = &log;
    }
    // The base tear-down runs while journal is still set, so lifecycle calls it may cause land in
    // a log that still exists. The pointer is cleared afterwards because log dies with the fixture
    // and a later call would write through a dangling pointer.
    void TearDown() override {
        EngineFixture::TearDown();
        journal = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(ObjectModelTest, LifecycleRunsInOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    log.clear();
    Step();  // 1/120 s < 0.01 s: no fixed step in the first frame
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();
    Step();  // accumulated 2/120 s: one fixed step before Update
    // Start is absent because it runs once, in the first frame. The accumulated time is about
    // 0.0167 s, which pays for one step of 0.01 s and leaves about 0.0067 s over.
    EXPECT_EQ(log, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    log.clear();
    GameObject::Destroy(go);
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    Step();
    // Just the tail is compared, so whatever else the last frame logs does not matter: OnDisable
    // must come directly before OnDestroy.
    EXPECT_EQ(log.back(), "a:OnDestroy");
    EXPECT_EQ(log[log.size() - 2], "a:OnDisable");
}

TEST_F(ObjectModelTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* go = GameObject::Create("a");
    // Deactivated before the component is added, so Awake is held back; the Step below shows that
    // passing frames do not release it either.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    // Both calls happen inside SetActive, with no frame in between.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(log.back(), "a:OnDisable");
}

TEST_F(ObjectModelTest, ParentDeactivationReachesChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>();
    // Drops the Awake and OnEnable logged when the recorder was added, leaving just what the
    // deactivation causes.
    log.clear();
    parent->SetActive(false);
    // The child's own flag stays true while its effective state follows the parent, so
    // reactivating the parent need not guess what the child was set to.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    // The search starts at the child itself, which is inactive through its parent, so it finds
    // nothing unless inactive objects are asked for with true.
    EXPECT_EQ(child->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(child->GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(ObjectModelTest, BuildScopeWakesAfterFieldsAreSet) {
    struct Reader : Behaviour {
        // Three outcomes stay distinguishable: -1 means Awake has not run, -2 means it ran and
        // found no Data, and any other number is the value it read.
        int seen = -1;
        void Awake() override { seen = GetComponent<Data>() ? GetComponent<Data>()->value : -2; }
    };
    Reader* r = nullptr;
    {
        // Awake calls are held until this object leaves its block. Reader is added before Data on
        // purpose: an immediate Awake would find no Data and leave -2 instead of the final 7.
        BuildScope scope;
        GameObject* go = GameObject::Create("x");
        r = go->AddComponent<Reader>();
        go->AddComponent<Data>()->value = 7;
        EXPECT_EQ(r->seen, -1) << "Awake must wait for the scope";
    }
    EXPECT_EQ(r->seen, 7);
}

TEST_F(ObjectModelTest, RefsSeeDestruction) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    // Component and transform handles are taken as well, since they must expire together with the
    // object although Destroy is given the object alone.
    Ref<Data> data(go->AddComponent<Data>());
    Ref<Transform> tr(&go->transform());
    GameObject::Destroy(go);
    EXPECT_TRUE(ref.Alive()) << "alive until the end of the frame";
    Step();
    EXPECT_FALSE(ref.Alive());
    EXPECT_FALSE(data.Alive());
    EXPECT_FALSE(tr.Alive());
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ObjectModelTest, DestroyTakesChildrenAndDelayedDestroyWaitsGameTime) {
    GameObject* p = GameObject::Create("p");
    Ref<GameObject> child(GameObject::Create("c", &p->transform()));
    // Half a second is 60 frames of 1/120 s. After 59 frames (about 0.492 s) the tree must still
    // live, and after 61 (about 0.508 s) it must be gone; the frame of slack on either side
    // absorbs rounding. The handle watches the child, so it also proves that the parent takes it
    // along.
    GameObject::Destroy(p, 0.5f);
    Step(59);
    EXPECT_TRUE(child.Alive());
    Step(2);
    EXPECT_FALSE(child.Alive());
}

TEST_F(ObjectModelTest, FindersSkipInactiveAndDestroyed) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Data>()->value = 1;
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Data>()->value = 2;
    a->SetActive(false);
    ASSERT_NE(FindObjectOfType<Data>(), nullptr);
    // Object a was created first, so getting 2 rather than 1 shows that the inactive object was
    // passed over.
    EXPECT_EQ(FindObjectOfType<Data>()->value, 2);
    EXPECT_EQ(FindObjectsOfType<Data>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Data>(true).size(), 2u);
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    // No Step follows: b is still in memory but already hidden from the finders, and a is
    // inactive, so nothing is left to find.
    GameObject::Destroy(b);
    EXPECT_EQ(FindObjectOfType<Data>(), nullptr) << "an object being destroyed is not found";
}

TEST_F(ObjectModelTest, ComponentsInParentsAndChildrenDepthFirst) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* a1 = GameObject::Create("a1", &a->transform());
    GameObject* b = GameObject::Create("b", &root->transform());
    // Components are added in the order a1, b, root, which differs from the expected result order
    // 0, 1, 2. A breadth-first walk would reach b before a1 and give 0, 2, 1.
    a1->AddComponent<Data>()->value = 1;
    b->AddComponent<Data>()->value = 2;
    root->AddComponent<Data>()->value = 0;
    auto all = root->GetComponentsInChildren<Data>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->value, 0);
    EXPECT_EQ(all[1]->value, 1);
    EXPECT_EQ(all[2]->value, 2);
    // The upward search includes the starting object, so a1 finds its own 1; a has no Data and
    // goes on to root's 0.
    EXPECT_EQ(a1->GetComponentInParent<Data>()->value, 1);
    EXPECT_EQ(a->GetComponentInParent<Data>()->value, 0);
}

TEST_F(ObjectModelTest, RemovingAComponentAtRunTime) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    Step();
    log.clear();
    // Given a component, Destroy removes that component and leaves the object, which is why go may
    // still be used after the Step.
    GameObject::Destroy(go->GetComponent<Recorder>());
    Step();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 3], "a:LateUpdate") << "the component lives to the end of the frame";
    EXPECT_EQ(log[log.size() - 2], "a:OnDisable");
    EXPECT_EQ(log.back(), "a:OnDestroy");
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(ObjectModelTest, DisabledBehaviourSkipsUpdateButKeepsStartPending) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->setEnabled(false);
    // Discards the calls made by adding and then disabling the recorder, so the log shows what
    // happens while it is disabled.
    log.clear();
    Step(3);
    EXPECT_TRUE(log.empty());
    r->setEnabled(true);
    Step();
    // OnEnable comes from setEnabled and the rest from the fourth frame. Time left over after
    // frames 1 to 3 is about 0.0083, 0.0067 and 0.005 s; adding 0.0083 s gives 0.0133 s, hence
    // exactly one FixedUpdate, and Start precedes it.
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(ObjectModelTest, SpawnBuildsUnderParentAtLocalPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().setPosition({10, 0, 0});
    // The factory creates its object directly under the transform it is handed; Spawn supplies
    // that parent and applies the pose.
    auto factory = [](Transform* p) {
        GameObject* go = GameObject::Create("copy", p);
        go->AddComponent<Data>()->value = 3;
        return go;
    };
    GameObject* a = GameObject::Spawn(factory, &parent->transform(), Vec3(1, 2, 3));
    GameObject* b = GameObject::Spawn(factory, &parent->transform(), Vec3(0, 0, 1));
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    // The given position is local to the parent: 10 + 1 = 11 in world x.
    EXPECT_NEAR(a->transform().position().x, 11.0f, 1e-5);
    EXPECT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
}

// Transform hierarchy, world/local poses and reparenting.
class TransformTest : public testing_support::EngineFixture {};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    GameObject* p = GameObject::Create("p");
    p->transform().setPosition({1, 0, 0});
    p->transform().setEulerAngles({0, 90, 0});
    GameObject* c = GameObject::Create("c", &p->transform());
    c->transform().setLocalPosition({0, 0, 2});
    Vec3 w = c->transform().position();
    // The parent sits at x = 1 and the turned offset adds 2, giving 3.
    EXPECT_NEAR(w.x, 3.0f, 1e-5);  // local +Z turned by yaw 90 points along +X
    EXPECT_NEAR(w.z, 0.0f, 1e-5);
    EXPECT_NEAR(c->transform().forward().x, 1.0f, 1e-5);
}

TEST_F(TransformTest, ReparentKeepsOrResetsWorldPose) {
    GameObject* p = GameObject::Create("p");
    p->transform().setPosition({5, 0, 0});
    GameObject* c = GameObject::Create("c");
    c->transform().setPosition({1, 1, 1});
    // With true the world position is kept and the local one recomputed: 1 - 5 = -4 in x.
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(glm::length(c->transform().position() - Vec3(1, 1, 1)), 0.0f, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().x, -4.0f, 1e-5);
    GameObject* d = GameObject::Create("d");
    d->transform().setPosition({1, 1, 1});
    // With false the local numbers are kept and reinterpreted under the new parent, so the object
    // moves: 5 + 1 = 6 in x.
    d->transform().SetParent(&p->transform(), false);
    EXPECT_NEAR(d->transform().position().x, 6.0f, 1e-5);
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", &p->transform());
    GameObject* b = GameObject::Create("b", &p->transform());
    GameObject* b1 = GameObject::Create("b1", &b->transform());
    EXPECT_EQ(p->transform().GetChild(0), &a->transform());
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    // Find follows a slash-separated path from direct children; a bare name does not search
    // deeper, so "b1" alone gives null.
    EXPECT_EQ(p->transform().Find("b/b1"), &b1->transform());
    EXPECT_EQ(p->transform().Find("b1"), nullptr);
    EXPECT_EQ(p->transform().GetChild(5), nullptr);
}

// Accepting this would close a loop in the hierarchy. The call leaves both parent links as they
// were.
TEST_F(TransformTest, ReparentingUnderOwnChildIsRefused) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", &p->transform());
    p->transform().SetParent(&c->transform());
    EXPECT_EQ(p->transform().parent(), nullptr);
    EXPECT_EQ(c->transform().parent(), &p->transform());
}

TEST_F(TransformTest, LookAtPointsForwardAtTarget) {
    GameObject* go = GameObject::Create("eye");
    go->transform().setPosition({0, 1, 0});
    // The direction is (3, 0, 3), which normalises to about 0.707 in x and z, a yaw of 45 degrees.
    // Eye and target share a height, so up stays vertical.
    go->transform().LookAt(Vec3(3, 1, 3));
    Vec3 f = go->transform().forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(go->transform().eulerAngles().y, 45.0f, 1e-3);
    EXPECT_NEAR(go->transform().up().y, 1.0f, 1e-5);
}


// Component lookups by type remember, per concrete type, where the asked-for
// base lies; a base behind another one (a non-zero offset), a type that is
// not the one asked for, and the same types on many objects in turn must all
// give exactly what the language's own cast gives.
namespace lookup {
// Not a Component itself, so finding it from a Component pointer means crossing to a sibling base.
// The virtual destructor makes it polymorphic, which lets it be laid out ahead of Component.
struct Tag {
    virtual ~Tag() = default;
    int tag = 7;
};
class Plain : public Component {};
class Tagged : public Tag, public Component {  // the component part sits after Tag
public:
    int own = 3;
};
// Adds no members but is a concrete type of its own: a lookup for Tagged must accept it, while a
// lookup for MoreTagged must reject a plain Tagged.
class MoreTagged : public Tagged {};
} // namespace lookup

TEST_F(ObjectModelTest, LookupsByTypeMatchTheLanguageCastForEveryKindOfComponent) {
    using namespace lookup;
    std::vector<GameObject*> objects;
    // Types cycle by index: o0 and o3 are Plain, o1 and o4 Tagged, o2 and o5 MoreTagged.
    // Neighbours differ, so an answer remembered for one type is soon tried against another.
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("o" + std::to_string(i));
        if (i % 3 == 0) go->AddComponent<Plain>();
        if (i % 3 == 1) go->AddComponent<Tagged>();
        if (i % 3 == 2) go->AddComponent<MoreTagged>();
        go->AddComponent<Data>();
        objects.push_back(go);
    }
    for (int round = 0; round < 3; ++round)  // the first lookups learn, the later ones use what was learnt
        for (GameObject* go : objects) {
            SCOPED_TRACE(go->name());
            for (const auto& c : go->Components()) {
                Component* raw = c.get();
                // Comparing addresses, not just null against non-null, also catches a right match
                // with a wrong offset.
                EXPECT_EQ(engine::detail::ComponentCast<Tag>(raw), dynamic_cast<Tag*>(raw));
                EXPECT_EQ(engine::detail::ComponentCast<Tagged>(raw), dynamic_cast<Tagged*>(raw));
                EXPECT_EQ(engine::detail::ComponentCast<MoreTagged>(raw), dynamic_cast<MoreTagged*>(raw));
                EXPECT_EQ(engine::detail::ComponentCast<Data>(raw), dynamic_cast<Data*>(raw));
                EXPECT_EQ(engine::detail::ComponentCast<Component>(raw), raw);
            }
            Tag* tag = go->GetComponent<Tag>();
            if (tag) EXPECT_EQ(tag->tag, 7) << "the Tag part of the object, not its start";
            if (Tagged* t = go->GetComponent<Tagged>()) EXPECT_EQ(t->own, 3);
            EXPECT_EQ(go->GetComponent<Plain>() != nullptr, go->name() == "o0" || go->name() == "o3");
            EXPECT_NE(go->GetComponent<Data>(), nullptr);
            EXPECT_EQ(go->GetComponents<Tag>().size(), tag ? 1u : 0u);
        }
    EXPECT_EQ(engine::detail::ComponentCast<Tag>(static_cast<Component*>(nullptr)), nullptr);
    EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 4u);  // Tagged and MoreTagged objects
}

} // namespace
