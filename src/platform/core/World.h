#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#define BRACKENHOLT_INCLUDING_COMPONENT_INDEX  // the one way in from outside the engine
#include "platform/core/ComponentIndex.h"
#undef BRACKENHOLT_INCLUDING_COMPONENT_INDEX
#include "platform/core/Handle.h"
#include "platform/core/TypeId.h"

namespace Brackenholt {

class Engine;
class GameObject;
class Component;
struct ComponentType;

/// Builds the objects of a scene into a world.
using SceneBuilder = std::function<void(World&)>;

/// All scene objects of one engine: creation, copying, the one flush point for destruction,
/// lookups by component type and by tag (indexed, in creation order), start and per-frame
/// calls, and loading scenes by name at the end of the frame.
class World {
public:
    explicit World(Engine* engine = nullptr);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Engine& GetEngine() const;
    bool HasEngine() const { return mEngine != nullptr; }

    /// A new active object (in the hierarchy when its parent is).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    /// A template object: kept out of the scene and out of every lookup; only copied.
    GameObject* CreatePrototype(std::string name, GameObject* parent = nullptr);
    /// A copy of the object and its subtree. References inside the copied tree point into
    /// the copy; references outside it are kept. The copy takes the original's active flag.
    /// Inside a DeferCreateHooks scope its OnCreate calls wait for RunCreateHooks too.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// A root object that scene loads leave alone.
    void SetPersistent(GameObject& root);
    void Destroy(GameObject& object);

    /// Active components of exactly type T, in creation order; costs the number of T's.
    template <class T>
    std::vector<T*> FindAll() const;
    template <class T>
    T* FindFirst() const;
    /// Active objects with the tag, in creation order.
    std::vector<GameObject*> FindWithTag(const std::string& tag) const;
    std::size_t CountWithTag(const std::string& tag) const;
    /// Live (not destroyed) objects, prototypes excluded.
    std::size_t ObjectCount() const { return mLiveObjects; }
    std::vector<GameObject*> Roots() const;

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    std::size_t SceneCount() const { return mScenes.size(); }
    /// Takes effect at the end of the frame: everything but persistent roots is destroyed,
    /// then the scene is built.
    void LoadScene(const std::string& name);
    /// Runs once right after the next scene load has built its scene, in the same frame. The
    /// new scene's start calls are run just before it, so that what it sets stands over what
    /// they set up (a saved run restored over a fresh scene).
    void AfterNextSceneLoad(std::function<void()> hook) { mAfterSceneLoad = std::move(hook); }
    const std::string& ActiveSceneName() const { return mActiveScene; }
    /// Made while the active scene was being built (its own objects and template copies),
    /// as opposed to made later in play.
    bool BuiltWithScene(const GameObject& object) const;
    bool SceneLoadPending() const { return !mPendingScene.empty(); }

    /// A frozen scene stands still while its UI goes on: per-frame and per-physics-step calls,
    /// scheduled actions and routines skip every object outside a persistent root, and no
    /// physics step is taken. A scene load ends the freeze.
    void SetSceneFrozen(bool frozen) { mSceneFrozen = frozen; }
    bool SceneFrozen() const { return mSceneFrozen; }
    /// Whether the freeze holds this object now (the scene is frozen and its root is not persistent).
    bool IsHeld(const GameObject& object) const;

private:
    // The engine's own calls: the engine runs the frame stages; content loading, objects,
    // components and handles reach the rest through WorldAccess (private to the engine layer).
    friend class Engine;
    friend class WorldAccess;
    // Frame stages, called by the engine in order.
    void RunStarts();
    void RunUpdates();
    void RunFixedUpdates();
    /// Removes everything destroyed this frame; returns whether anything was removed.
    bool FlushDestroyed();
    /// Builds a scene asked for this frame; returns whether one was loaded.
    bool ApplyPendingSceneLoad();
    /// Destroys and removes everything, persistent objects included.
    void Clear();

    // Used by GameObject and handles.
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component, TypeId type, unsigned callbacks);
    GameObject* Resolve(std::uint32_t slot, std::uint32_t generation) const;
    void OnActivated(GameObject& object);
    void OnTagChanged(GameObject& object, const std::string& oldTag);
    // Used by Component::SetUpdating.
    void SetUpdating(Component& component, bool updating);

    /// Calls OnCreate of every component in the subtree that has not had it (content loading
    /// creates whole trees first, then lets them wake).
    void RunCreateHooks(GameObject& root);
    /// While one is alive, components added to objects wait for RunCreateHooks.
    class DeferCreateHooks {
    public:
        explicit DeferCreateHooks(World& w) : mWorld(w) { ++mWorld.mDeferCreate; }
        ~DeferCreateHooks() { --mWorld.mDeferCreate; }
        DeferCreateHooks(const DeferCreateHooks&) = delete;
        DeferCreateHooks& operator=(const DeferCreateHooks&) = delete;

    private:
        World& mWorld;
    };

    struct Slot {
        std::unique_ptr<GameObject> Object;
        std::uint32_t Generation = 1;
    };
    GameObject* NewObject(std::string name, GameObject* parent, bool prototype, bool activeSelf);
    void CreateHooks(Component& c);
    GameObject* CloneTree(const GameObject& src, GameObject* parent,
                          std::unordered_map<const GameObject*, GameObject*>& map,
                          std::vector<std::pair<Component*, const Component*>>& pairs);
    void RemoveObject(GameObject* object);
    void IndexComponent(Component* c);
    void CompactIndices(const std::vector<GameObject*>& removedObjects);

    Engine* mEngine;
    std::vector<Slot> mSlots;
    std::vector<std::uint32_t> mFreeSlots;
    std::size_t mNextSerial = 1;
    std::size_t mLiveObjects = 0;
    std::unordered_map<TypeId, ComponentIndex> mByType;
    std::unordered_map<std::string, std::vector<GameObject*>> mByTag;
    ComponentIndex mUpdateList;
    ComponentIndex mFixedList;
    ComponentIndex mPendingStart;
    std::vector<Component*> mRejoining;  // rejoined the update pass while it ran
    bool mInUpdatePass = false;
    std::vector<GameObject*> mDestroyQueue;
    bool mIndicesDirty = false;
    bool mSceneFrozen = false;
    int mDeferCreate = 0;
    std::unordered_map<std::string, SceneBuilder> mScenes;
    std::string mActiveScene;
    std::string mPendingScene;
    std::function<void()> mAfterSceneLoad;
    std::size_t mSceneSerialsBegin = 0;
    std::size_t mSceneSerialsEnd = 0;
};

}  // namespace Brackenholt

#include "platform/core/GameObject.h"

namespace Brackenholt {

template <class T>
std::vector<T*> World::FindAll() const {
    std::vector<T*> out;
    auto it = mByType.find(TypeIdOf<T>());
    if (it == mByType.end()) return out;
    out.reserve(it->second.Size() - it->second.Holes());
    for (Component* c : it->second.Items()) {
        if (!c) continue;
        const GameObject& o = c->Object();
        if (o.ActiveInHierarchy() && !o.IsDestroyed()) out.push_back(static_cast<T*>(c));
    }
    return out;
}

template <class T>
T* World::FindFirst() const {
    auto it = mByType.find(TypeIdOf<T>());
    if (it == mByType.end()) return nullptr;
    for (Component* c : it->second.Items()) {
        if (!c) continue;
        const GameObject& o = c->Object();
        if (o.ActiveInHierarchy() && !o.IsDestroyed()) return static_cast<T*>(c);
    }
    return nullptr;
}

}  // namespace Brackenholt
