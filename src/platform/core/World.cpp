/*
 * Carries game objects and components from creation through waking, enabling, starting and
 * updating to destruction, and swaps scenes at the end of a frame. An attached component goes
 * through WakeComponent and EnableComponent into the update list and start queue; RunStarts must
 * start it before the update passes will call it. Destruction is normally queued and carried out
 * in EndOfFrame, before a pending scene load. Callbacks can change the world while its lists are
 * being walked, so freed entries are nulled first and closed up later. Changes that can alter a
 * find must call MembershipChanged, or kept answers would go stale.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/app/ProcessStats.h"
#include "platform/app/StartupTrace.h"
#include "platform/time/Time.h"

namespace engine {

// ---------------------------------------------------------------- Scene

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    // Inactive roots are included; those already marked for destruction are not.
    std::vector<GameObject*> out;
    for (GameObject* go : World::Get().Objects())
        if (go && !go->transform().parent() && go->scene() == this && !go->IsDestroying()) out.push_back(go);
    return out;
}

// ---------------------------------------------------------------- BuildScope

BuildScope::BuildScope() { ++World::Get().buildDepth; }

// With nested scopes the outermost one wakes the components. Raising the depth again during the
// loop also stops a scope opened inside an Awake from starting a second pass over the same queue.
BuildScope::~BuildScope() {
    World& w = World::Get();
    if (--w.buildDepth > 0) return;
    // Waking may build more objects (a component that spawns children in
    // Awake); those join the end of the queue and wake in the same pass.
    ++w.buildDepth;
    // Indexed, with the size read again each time, because an Awake can append and move the
    // vector's storage.
    for (size_t i = 0; i < w.pendingAwake.size(); ++i) {
        Component* c = w.pendingAwake[i].Get();
        // A component on an inactive object is dropped here without waking; ActivationChanged
        // wakes it when the object is first activated.
        if (c && !c->destroyed && c->owner->activeInHierarchy()) w.WakeComponent(c);
    }
    w.pendingAwake.clear();
    --w.buildDepth;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : objectName(std::move(n)) {
    transformPtr = std::make_unique<Transform>(*this, Life());
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return World::Get().NewObject(name, parent);
}

// The root's ownScene decides for the whole tree. A child's own value is ignored while it has a
// parent.
Scene* GameObject::scene() const {
    const Transform* t = transformPtr.get();
    while (t->parent()) t = t->parent();
    return t->gameObject().ownScene;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    World::Get().ComponentAttached(raw);
}

bool GameObject::IsComponentDestroyed(const Component* c) { return c->destroyed; }

void GameObject::SetActive(bool on) {
    if (active == on) return;
    active = on;
    bool parentActive = transformPtr->parent() ? transformPtr->parent()->gameObject().activeInHierarchy() : true;
    UpdateActiveInHierarchy(parentActive);
}

// Stops as soon as the combined state is unchanged, so switching on an object under an inactive
// parent records the flag but raises no callbacks. Otherwise the object's own components are told
// before its children.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = active && parentActive;
    if (now == activeHierarchy) return;
    activeHierarchy = now;
    World::Get().ActivationChanged(this, now);
    // Copy: callbacks may reparent children.
    std::vector<Transform*> kids = transformPtr->Children();
    for (Transform* c : kids) c->gameObject().UpdateActiveInHierarchy(now);
}

void GameObject::Destroy(Component* c) {
    if (c) World::Get().QueueDestroy(c);
}

// With a delay, the object stays unmarked and can still be found until it comes due: a delay of 2
// asked for at time 10 is taken up by the first EndOfFrame at time 12 or later. Without one, it is
// marked at once but freed at the end of the frame.
void GameObject::Destroy(GameObject* go, float delay) {
    if (!go) return;
    if (delay > 0) {
        World::Get().timedDestroys.push_back({Ref<GameObject>(go), Time::time() + delay});
        return;
    }
    World::Get().QueueDestroy(go);
}

void GameObject::DestroyImmediate(GameObject* go) {
    if (go) World::Get().DestroyNow(go);
}

void GameObject::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The root is moved because scene() reads the scene there, so the whole tree survives a load,
    // not just the object passed in.
    Transform* root = go->transform().root();
    root->gameObject().ownScene = World::Get().PersistentScene();
}

GameObject* GameObject::Find(const std::string& name) { return World::Get().FindByName(name); }

// ---------------------------------------------------------------- Component

Component::~Component() = default;
Behaviour::~Behaviour() = default;

Transform& Component::transform() const { return owner->transform(); }
const std::string& Component::name() const { return owner->name(); }

bool Component::isActiveAndEnabled() const { return enabledFlag && owner && owner->activeInHierarchy() && !destroyed; }

void Component::setEnabled(bool on) {
    if (enabledFlag == on) return;
    enabledFlag = on;
    // Before Awake, or while the object is inactive, just the flag is kept; WakeComponent and
    // ActivationChanged read it later.
    if (!owner || destroyed || !awoken || !owner->activeInHierarchy()) return;
    if (on)
        World::Get().EnableComponent(this);
    else
        World::Get().DisableComponent(this);
}

RoutineId Behaviour::StartCoroutine(Coroutine routine) {
    // An inactive or disabled behaviour starts nothing and gets 0 back.
    if (!isActiveAndEnabled()) return 0;
    return World::Get().Routines().Start(std::move(routine), Life(), this);
}
void Behaviour::StopCoroutine(RoutineId id) { World::Get().Routines().Stop(id); }
void Behaviour::StopAllCoroutines() { World::Get().Routines().StopAllOf(this); }

// ---------------------------------------------------------------- World

World& World::Get() {
    if (!instance) instance.reset(new World());
    return *instance;
}

World::World() {
    persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", true);
    scenes.push_back(std::make_unique<Scene>("Main"));
    activeScene = scenes.back().get();
}

void World::Reset() {
    if (instance) {
        World& w = *instance;
        // Roots are gathered first because DestroyNow nulls entries in objectOrder; children go
        // with their parents.
        std::vector<GameObject*> roots;
        for (GameObject* go : w.objectOrder)
            if (go && !go->transform().parent()) roots.push_back(go);
        for (GameObject* go : roots) w.DestroyNow(go);
        w.routines.Clear();
    }
    instance.reset(new World());
    SceneManager::ResetForTests();
}

GameObject* World::NewObject(const std::string& name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = go.get();
    raw->ownScene = activeScene;
    owned.emplace(raw, std::move(go));
    // Remembering the slot lets FreeObject null the entry without searching. CompactObjectOrder
    // must rewrite it whenever entries shift.
    raw->orderSlot = objectOrder.size();
    objectOrder.push_back(raw);
    MembershipChanged();
    if (parent) {
        raw->transform().SetParent(parent, false);
    }
    return raw;
}

GameObject* World::FindByName(const std::string& name) const {
    for (GameObject* go : objectOrder)
        if (go && !go->IsDestroying() && go->activeInHierarchy() && go->name() == name) return go;
    return nullptr;
}

// Inside a BuildScope waking waits until the scope closes, so Awake sees the finished structure.
// Outside one, a component on an active object has run Awake before Attach returns.
void World::ComponentAttached(Component* c) {
    MembershipChanged();
    if (buildDepth > 0) {
        pendingAwake.emplace_back(c);
        return;
    }
    if (c->owner->activeInHierarchy()) WakeComponent(c);
}

void World::WakeComponent(Component* c) {
    if (c->awoken || c->destroyed) return;
    // Set before the call so that an activation change made inside Awake cannot run it twice. The
    // conditions are tested again afterwards because Awake may have switched the component or its
    // object off.
    c->awoken = true;
    c->Awake();
    if (!c->destroyed && c->enabledFlag && c->owner->activeInHierarchy()) EnableComponent(c);
}

// The enabledCalled flag pairs OnEnable with OnDisable, so repeated requests do nothing. A
// behaviour that is enabled again takes a new slot at the end, and so updates after those already
// listed.
void World::EnableComponent(Component* c) {
    if (c->enabledCalled) return;
    c->enabledCalled = true;
    if (c->isBehaviour) {
        auto* b = static_cast<Behaviour*>(c);
        if (b->updateSlot < 0) {
            b->updateSlot = static_cast<int>(updateList.size());
            updateList.push_back(b);
        }
        // Toggling before the first Start can queue a behaviour twice; RunStarts skips the second
        // entry by its started flag.
        if (!b->started) startQueue.emplace_back(b);
    }
    c->OnEnable();
}

void World::DisableComponent(Component* c) {
    if (!c->enabledCalled) return;
    c->enabledCalled = false;
    if (c->isBehaviour) {
        auto* b = static_cast<Behaviour*>(c);
        if (b->updateSlot >= 0) {
            // Nulled rather than erased, because an update pass may be walking this list by index
            // and the other behaviours' updateSlot values must stay right.
            updateList[static_cast<size_t>(b->updateSlot)] = nullptr;
            ++freeSlots;
            b->updateSlot = -1;
        }
    }
    c->OnDisable();
}

void World::ActivationChanged(GameObject* go, bool nowActive) {
    MembershipChanged();
    // Copy the list: a callback may add components.
    std::vector<Component*> comps;
    for (auto& c : go->components) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroyed) continue;
        if (nowActive) {
            if (!c->awoken) {
                if (buildDepth > 0) continue;  // woken when the scope closes
                WakeComponent(c);
            } else if (c->enabledFlag) {
                EnableComponent(c);
            }
        } else {
            DisableComponent(c);
            // Deactivating the object stops its routines, a step DisableComponent leaves out, so
            // setEnabled(false) does not stop them here.
            if (c->isBehaviour) routines.StopAllOf(c);
        }
    }
}

void World::QueueDestroy(GameObject* go) {
    // Marking at once hides the object from finds and makes a second request harmless, while its
    // components keep running until the queue is emptied.
    if (go->destroying) return;
    go->destroying = true;
    MembershipChanged();
    destroyQueue.emplace_back(go);
}

void World::QueueDestroy(Component* c) {
    // The same component may be queued twice: the first entry frees it and the second Ref then
    // yields null.
    if (c->destroyed) return;
    componentDestroyQueue.emplace_back(c);
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed) return;
    // The order is OnDisable, then the destroyed flag, then OnDestroy, and the memory goes last.
    // OnDestroy is skipped for a component that never woke.
    if (c->enabledCalled) DisableComponent(c);
    c->destroyed = true;
    MembershipChanged();
    if (c->isBehaviour) routines.StopAllOf(c);
    if (c->awoken) c->OnDestroy();
    auto& v = c->owner->components;
    auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);  // frees the component; its Refs see it dead
    MembershipChanged();
}

void World::DestroyNow(GameObject* go) {
    if (!go->IsAlive()) return;
    go->destroying = true;
    MembershipChanged();
    // Depth-first: children go first, so a parent's OnDestroy still sees a
    // consistent (if emptying) hierarchy. The last child goes first, so each
    // leaves from the end of its parent's list (no search, no shifting).
    std::vector<Transform*> kids = go->transform().Children();
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) DestroyNow(&(*k)->gameObject());
    // Two passes: the components are all disabled and their routines stopped before the first
    // OnDestroy runs, so no OnDestroy meets a sibling that is still enabled.
    for (auto& c : go->components) {
        Component* comp = c.get();
        if (comp->destroyed) continue;
        if (comp->enabledCalled) DisableComponent(comp);
        if (comp->isBehaviour) routines.StopAllOf(comp);
    }
    for (auto& c : go->components) {
        Component* comp = c.get();
        if (comp->destroyed) continue;
        comp->destroyed = true;
        MembershipChanged();
        if (comp->awoken) comp->OnDestroy();
    }
    // The link is cut from both sides before freeing, so the parent keeps no pointer to a dead
    // transform.
    if (Transform* p = go->transform().parent()) p->RemoveChild(&go->transform());
    go->transform().parentT = nullptr;
    FreeObject(go);
}

void World::FreeObject(GameObject* go) {
    auto it = owned.find(go);
    if (it == owned.end()) return;
    MembershipChanged();
    if (go->orderSlot < objectOrder.size() && objectOrder[go->orderSlot] == go) {
        objectOrder[go->orderSlot] = nullptr;
        ++freedInOrder;
    }
    // Ownership leaves the map before the object dies, so its destructor runs when the map no
    // longer holds the entry.
    std::unique_ptr<GameObject> hold = std::move(it->second);
    owned.erase(it);
    hold.reset();
}

void World::CompactObjectOrder() {
    if (freedInOrder == 0) return;
    // Compacts in place, which works because the write index never passes the read position: {a,
    // null, b} becomes {a, b} and b's slot changes from 2 to 1.
    size_t w = 0;
    for (GameObject* go : objectOrder) {
        if (!go) continue;
        go->orderSlot = w;
        objectOrder[w++] = go;
    }
    objectOrder.resize(w);
    freedInOrder = 0;
    MembershipChanged();
}

void World::RunStarts() {
    // Starts queued while starting run in the same pass.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Behaviour* b = startQueue[i].Get();
        // A behaviour that is disabled now is dropped from the queue, not lost: it is still
        // unstarted, so EnableComponent queues it again.
        if (!b || b->started || !b->isActiveAndEnabled()) continue;
        b->started = true;
        b->Start();
    }
    startQueue.clear();
}

// Runs one update callback over the behaviours that have started. The length is fixed at the
// beginning, so those enabled during the pass wait for a later one, and each slot is read fresh
// because a callback may null it or move the storage.
template <typename F>
static void ForEachEnabled(std::vector<Behaviour*>& list, int& iterating, size_t& freeSlots, F&& f) {
    ++iterating;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b && b->started) f(b);
    }
    // Slots are closed up when the outermost pass has ended, and then only if enough are free:
    // with 100 slots, at least 42 of them (100 / 4 + 16 = 41 is not enough).
    if (--iterating == 0 && freeSlots > list.size() / 4 + 16) {
        size_t w = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[w] = list[i];
            list[w]->updateSlot = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
        freeSlots = 0;
    }
}

void World::RunFixedUpdate() {
    ForEachEnabled(updateList, iterating, freeSlots, [](Behaviour* b) { b->FixedUpdate(); });
}
void World::RunUpdate() {
    ForEachEnabled(updateList, iterating, freeSlots, [](Behaviour* b) { b->Update(); });
}
void World::RunLateUpdate() {
    ForEachEnabled(updateList, iterating, freeSlots, [](Behaviour* b) { b->LateUpdate(); });
}

void World::BroadcastApplicationPause(bool paused) {
    // Refs are collected first because a callback may destroy other behaviours or change
    // updateList. Behaviours that have not started yet are told too.
    std::vector<Ref<Behaviour>> all;
    for (Behaviour* b : updateList)
        if (b) all.emplace_back(b);
    for (auto& r : all)
        if (Behaviour* b = r.Get()) b->OnApplicationPause(paused);
}

void World::EndOfFrame() {
    // Timed destroys that came due.
    if (!timedDestroys.empty()) {
        // Due objects join the ordinary queue, so they are destroyed in the loop below during this
        // same call. Entries whose object has already died are dropped as well.
        double now = Time::time();
        for (auto& td : timedDestroys)
            if (GameObject* go = td.object.Get(); go && td.at <= now) QueueDestroy(go);
        std::erase_if(timedDestroys, [now](const TimedDestroy& td) { return !td.object || td.at <= now; });
    }
    // Destruction may queue more (OnDestroy destroying others): loop until calm.
    while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
        // The batch is moved out so that requests made by callbacks land in an empty queue for the
        // next round, not in the vector being walked.
        auto comps = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& r : objs)
            if (GameObject* go = r.Get()) DestroyNow(go);
    }
    // The load runs once the queues are empty, and compaction comes last to close the gaps from
    // both.
    SceneManager::CompletePendingLoad();
    CompactObjectOrder();
}

Scene* World::CreateScene(const std::string& name) {
    scenes.push_back(std::make_unique<Scene>(name));
    activeScene = scenes.back().get();
    return activeScene;
}

// The persistent scene's objects stay because their scene() differs from s. The Scene itself is
// freed here, so s must not be used afterwards; the newest remaining scene becomes active, or
// none.
void World::UnloadScene(Scene* s) {
    std::vector<GameObject*> roots;
    for (GameObject* go : objectOrder)
        if (go && !go->transform().parent() && go->scene() == s) roots.push_back(go);
    for (GameObject* go : roots) DestroyNow(go);
    CompactObjectOrder();
    s->loaded = false;
    std::erase_if(scenes, [s](auto& p) { return p.get() == s; });
    if (activeScene == s) activeScene = scenes.empty() ? nullptr : scenes.back().get();
}

// ---------------------------------------------------------------- SceneManager

void SceneManager::RegisterBuilder(const std::string& name, Builder b) { builders[name] = std::move(b); }
void SceneManager::SetFallbackBuilder(std::function<bool(Scene&)> b) { fallback = std::move(b); }
// While a fallback is set this is true for every name, including names the fallback may later turn
// down.
bool SceneManager::HasScene(const std::string& name) { return builders.count(name) > 0 || fallback != nullptr; }

std::shared_ptr<SceneManager::AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    // A newer request replaces one that has not completed yet.
    pending = op;
    pendingFrame = Time::frameCount();
    return op;
}

void SceneManager::CompletePendingLoad() {
    // A load asked for in frame 10 is passed over at the end of frame 10 and done at the end of
    // frame 11.
    if (!pending || Time::frameCount() <= pendingFrame) return;
    // Taken out of pending first, so a load requested by a callback further down is kept for a
    // later frame.
    auto op = std::move(pending);
    pending.reset();
    World& w = World::Get();
    std::vector<Scene*> old;
    // Copied because UnloadScene erases from this list. The persistent scene is held outside it
    // and is not unloaded.
    for (auto& s : w.scenes) old.push_back(s.get());
    for (Scene* s : old) w.UnloadScene(s);
    ProcessStats::ReturnFreeMemory();
    Scene* scene = w.CreateScene(op->sceneName);
    lastError.clear();
    {
        // Holds back Awake until the builder has returned. The catch lies inside the scope, so
        // objects made before an exception still wake.
        BuildScope scope;
        try {
            auto it = builders.find(op->sceneName);
            if (it != builders.end())
                it->second(*scene);
            else if (!fallback || !fallback(*scene))
                lastError = "no scene named \"" + op->sceneName + "\"";
        } catch (const std::exception& e) {
            lastError = e.what();
        }
    }
    if (!lastError.empty()) FLICK_LOG("scene " << op->sceneName << ": " << lastError);
    StartupTrace::Mark("scene " + op->sceneName + " built");
    // Set after a failed build too, so callers look at LastError for the outcome. The state is
    // complete before the events run, the operation's own listeners first.
    op->isDone = true;
    lastLoadFrame = Time::frameCount();
    op->completed.Invoke();
    sceneLoaded.Invoke(op->sceneName);
}

// Registered builders and the fallback are kept, so scenes can still be loaded after a reset.
void SceneManager::ResetForTests() {
    pending.reset();
    pendingFrame = 0;
    lastLoadFrame = 0;
    lastError.clear();
    sceneLoaded.Clear();
}

} // namespace engine
