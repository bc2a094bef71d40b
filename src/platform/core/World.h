#pragma once
// The world owns every game object and runs the frame. It keeps the loaded
// scenes, the list of behaviours to update, the objects waiting to be
// destroyed at the end of the frame and the timed routines.
//
// Frame order (Engine::Frame drives it):
//   input → Start → fixed steps (FixedUpdate, physics step, physics callbacks)
//   → Start → Update → timed routines → animators and agents → tweens
//   → LateUpdate → deferred destruction and scene-load completion → render
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string n, bool persistentScene = false) : sceneName(std::move(n)), persistent(persistentScene) {}
    const std::string& name() const { return sceneName; }
    bool isPersistent() const { return persistent; }
    bool isLoaded() const { return loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    friend class SceneManager;
    std::string sceneName;
    bool persistent;
    bool loaded = true;
};

class World {
public:
    static World& Get();
    // Destroys every object and scene and starts an empty world; for tests and start-up.
    static void Reset();

    Scene* ActiveScene() const { return activeScene; }
    Scene* PersistentScene() const { return persistentScene.get(); }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes; }

    // All objects, in creation order. An object freed during this frame
    // leaves a null entry until the frame ends (or the scene unload finishes),
    // so freeing stays O(1) and a large level tears down in linear time.
    const std::vector<GameObject*>& Objects() const { return objectOrder; }

    // Finds by type. Game code asks for the same types many times a frame
    // (the rig, the zones, the objects in flight) while the set of live,
    // active components changes far more rarely, so each answer is kept
    // until an object or a component comes, goes or changes activity.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        FoundList& f = Found<T>(includeInactive, true);
        return f.items.empty() ? nullptr : static_cast<T*>(f.items.front());
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        const FoundList& f = Found<T>(includeInactive, false);
        std::vector<T*> out;
        out.reserve(f.items.size());
        for (void* p : f.items) out.push_back(static_cast<T*>(p));
        return out;
    }
    // The walk the kept answers stand for, without keeping anything; for
    // checking them.
    template <typename T>
    std::vector<T*> ScanObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* go : objectOrder) {
            if (!go || go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
            go->GetComponents(out);
        }
        return out;
    }
    GameObject* FindByName(const std::string& name) const;

    RoutineRunner& Routines() { return routines; }

    // Frame phases, called by Engine::Frame.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunRoutines() { routines.Tick(); }
    void EndOfFrame();  // deferred destruction, delayed destroys, scene loads

    // Raised for each behaviour's OnApplicationPause.
    void BroadcastApplicationPause(bool paused);

    size_t BehaviourCount() const { return updateList.size() - freeSlots; }

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class BuildScope;
    friend class SceneManager;
    friend class Transform;
    World();

    GameObject* NewObject(const std::string& name, Transform* parent);
    void ComponentAttached(Component* c);
    void WakeComponent(Component* c);
    void ActivationChanged(GameObject* go, bool nowActive);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void FreeObject(GameObject* go);
    // Closes the gaps freed objects left in objectOrder, keeping creation order.
    void CompactObjectOrder();
    void UnloadScene(Scene* s);
    Scene* CreateScene(const std::string& name);

    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistentScene;
    Scene* activeScene = nullptr;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> objectOrder;
    size_t freedInOrder = 0;  // null entries in objectOrder

    std::vector<Behaviour*> updateList;  // nullptr marks a free slot
    size_t freeSlots = 0;
    int iterating = 0;
    std::vector<Ref<Behaviour>> startQueue;

    int buildDepth = 0;
    std::vector<Ref<Component>> pendingAwake;

    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    struct TimedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys;

    RoutineRunner routines;
    static inline std::unique_ptr<World> instance;

    // Kept answers of the finds by type; see FindObjectOfType.
    struct FoundList {
        uint64_t version = 0;  // membershipVersion they were found at
        bool firstOnly = false;  // holds at most the first match
        std::vector<void*> items;
    };
    struct FoundKey {
        const std::type_info* type;
        bool includeInactive;
        bool operator==(const FoundKey& o) const { return type == o.type && includeInactive == o.includeInactive; }
    };
    struct FoundKeyHash {
        size_t operator()(const FoundKey& k) const { return std::hash<const void*>()(k.type) ^ size_t(k.includeInactive); }
    };
    mutable std::unordered_map<FoundKey, FoundList, FoundKeyHash> found;
    // Rises whenever the answer of a find may change: an object made, marked
    // for destruction or freed, a component attached or destroyed, an
    // object's activity in the hierarchy changed.
    uint64_t membershipVersion = 1;
    void MembershipChanged() { ++membershipVersion; }

    template <typename T>
    FoundList& Found(bool includeInactive, bool firstOnly) const {
        FoundList& f = found[FoundKey{&typeid(T), includeInactive}];
        if (f.version == membershipVersion && (!f.firstOnly || firstOnly)) return f;
        f.items.clear();
        f.firstOnly = firstOnly;
        std::vector<T*> one;
        for (GameObject* go : objectOrder) {
            if (!go || go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (firstOnly) {
                if (T* t = go->GetComponent<T>()) {
                    f.items.push_back(static_cast<void*>(t));
                    break;
                }
                continue;
            }
            one.clear();
            go->GetComponents(one);
            for (T* t : one) f.items.push_back(static_cast<void*>(t));
        }
        f.version = membershipVersion;
        return f;
    }
};

// Scenes by name: each scene is made by a builder function registered under
// its name. Loading is asynchronous: a load requested during a frame
// completes at the end of the next frame, replacing every loaded scene except
// the persistent one, and then raises sceneLoaded with the scene's name.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterBuilder(const std::string& name, Builder builder);
    // A fallback used for names without their own builder (for example level
    // scenes read from files); returns false when it cannot build that name.
    static void SetFallbackBuilder(std::function<bool(Scene&)> builder);
    static bool HasScene(const std::string& name);

    struct AsyncOperation {
        std::string sceneName;
        bool isDone = false;
        Event<> completed;
    };
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene() { return World::Get().ActiveScene(); }
    static Event<const std::string&> sceneLoaded;
    // Set when a builder failed; the scene is then empty.
    static const std::string& LastError() { return lastError; }

    static void CompletePendingLoad();  // called at end of frame
    // The frame in which the last scene finished loading (its objects have
    // their first Start and Update on the next one); 0 before any.
    static uint64_t LastLoadFrame() { return lastLoadFrame; }
    static void ResetForTests();

private:
    static inline std::unordered_map<std::string, Builder> builders;
    static inline std::function<bool(Scene&)> fallback;
    static inline std::shared_ptr<AsyncOperation> pending;
    static inline uint64_t pendingFrame = 0;
    static inline uint64_t lastLoadFrame = 0;
    static inline std::string lastError;
};

inline Event<const std::string&> SceneManager::sceneLoaded;

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Get().FindObjectOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(includeInactive);
}

} // namespace engine
