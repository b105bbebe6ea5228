/*
 * Owns the game objects in a table of slots and takes them through creation, start, updates, scene
 * changes and removal. New components are indexed by type and callbacks, get their create hooks
 * and wait in a start queue; RunStarts, RunUpdates and RunFixedUpdates then walk the lists.
 * Destroy only marks a subtree, and FlushDestroyed later runs the teardown hooks and frees it, so
 * raw pointers hold between the two. Removal leaves null holes in the lists, which is why the
 * passes go by index and skip nulls.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Assert.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace Brackenholt {

World::World(Engine* engine)
    : mEngine(engine),
      mUpdateList(&Component::mUpdateSlot),
      mFixedList(&Component::mFixedSlot),
      mPendingStart(&Component::mStartSlot) {}

// Clearing here runs the teardown while the lists and slots it works on still exist.
World::~World() { Clear(); }

Engine& World::GetEngine() const {
    BH_ASSERT(mEngine, "this world runs without an engine");
    return *mEngine;
}

GameObject* World::NewObject(std::string name, GameObject* parent, bool prototype, bool activeSelf) {
    std::uint32_t slot;
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(mSlots.size());
        mSlots.emplace_back();
    }
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, slot, mSlots[slot].Generation, std::move(name)));
    GameObject* o = object.get();
    mSlots[slot].Object = std::move(object);
    o->mCreationSerial = mNextSerial++;
    // A child of a prototype is a prototype whatever the caller asked for. Prototypes are never
    // active in the hierarchy and are left out of the live count.
    o->mPrototype = prototype || (parent && parent->mPrototype);
    o->mActiveSelf = activeSelf;
    o->mParent = parent;
    if (parent) parent->mChildren.push_back(o);
    bool parentActive = parent ? parent->mActiveInHierarchy : true;
    o->mActiveInHierarchy = !o->mPrototype && parentActive && activeSelf;
    if (!o->mPrototype) ++mLiveObjects;
    return o;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, false, true);
}

GameObject* World::CreatePrototype(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, true, true);
}

void World::SetPersistent(GameObject& root) { root.mPersistent = true; }

void World::AttachComponent(GameObject& object, std::unique_ptr<Component> component, TypeId type, unsigned callbacks) {
    Component* c = component.get();
    c->mObject = &object;
    c->mType = type;
    c->mCallbacks = callbacks;
    c->mCreationSerial = mNextSerial++;
    object.mComponents.push_back(std::move(component));
    // A prototype's components only hold data to copy: they enter no list and get no hooks.
    if (object.mPrototype) return;
    IndexComponent(c);
    // While hooks are deferred the component is indexed but not created; RunCreateHooks catches up
    // later.
    if (mDeferCreate == 0) CreateHooks(*c);
}

void World::IndexComponent(Component* c) {
    mByType.try_emplace(c->mType, &Component::mTypeSlot).first->second.Add(c);
    if ((c->mCallbacks & kCallsUpdate) && c->mUpdating) mUpdateList.Add(c);
    if (c->mCallbacks & kCallsFixedUpdate) mFixedList.Add(c);
}

void World::SetUpdating(Component& c, bool updating) {
    if (c.mUpdating == updating) return;
    c.mUpdating = updating;
    // These components are not in the update list, so only the flag changes.
    if (!(c.mCallbacks & kCallsUpdate) || c.mRemoved || c.mObject->mPrototype) return;
    if (c.mRejoinQueued) return;  // the queue reads the flag when it is placed
    if (!updating) {
        mUpdateList.Remove(&c);
        // Compacting moves entries, so inside a pass it is left to the end of RunUpdates.
        if (!mInUpdatePass) mUpdateList.CompactIfSparse();
    } else if (mInUpdatePass) {
        // Placing it now would shift the entries the pass is walking by index.
        c.mRejoinQueued = true;
        mRejoining.push_back(&c);
    } else {
        mUpdateList.Insert(&c);
    }
}

void World::CreateHooks(Component& c) {
    if (c.mCreated) return;
    // Set before the hook, so that a nested walk over the same object cannot create the component
    // twice.
    c.mCreated = true;
    c.OnCreate();
    GameObject& o = *c.mObject;
    // Tested after OnCreate, which may have deactivated or destroyed its own object. An object
    // that is inactive here has its components queued by OnActivated later.
    if (o.mActiveInHierarchy && !o.mDestroyed) {
        c.OnEnable();
        if (!c.mStarted && !c.mQueuedForStart) {
            c.mQueuedForStart = true;
            mPendingStart.Add(&c);
        }
    }
}

void World::RunCreateHooks(GameObject& root) {
    if (root.mPrototype) return;
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < root.mComponents.size(); ++i) CreateHooks(*root.mComponents[i]);
    for (std::size_t i = 0; i < root.mChildren.size(); ++i) RunCreateHooks(*root.mChildren[i]);
}

// Queues the components that have never started. Those not yet created are passed over, because
// CreateHooks queues them itself, and a component that has started once is not started again.
void World::OnActivated(GameObject& object) {
    for (auto& c : object.mComponents) {
        if (c->mCreated && !c->mStarted && !c->mQueuedForStart) {
            c->mQueuedForStart = true;
            mPendingStart.Add(c.get());
        }
    }
}

// Builds the copy's objects and components depth first, but leaves the field values to
// Instantiate. A field may refer to an object further on in the tree, so the references can be
// redirected only once map holds every copied object; pairs lists which component is to be filled
// from which.
GameObject* World::CloneTree(const GameObject& src, GameObject* parent,
                             std::unordered_map<const GameObject*, GameObject*>& map,
                             std::vector<std::pair<Component*, const Component*>>& pairs) {
    GameObject* o = NewObject(src.mName, parent, false, src.mActiveSelf);
    o->mTag = src.mTag;
    // The new object has the highest serial so far, so appending keeps the tag list in creation
    // order.
    if (o->mTag != "Untagged" && !o->mPrototype) mByTag[o->mTag].push_back(o);
    o->mLayer = src.mLayer;
    o->mLocalPosition = src.mLocalPosition;
    o->mLocalRotation = src.mLocalRotation;
    o->mLocalScale = src.mLocalScale;
    map[&src] = o;
    for (auto& sc : src.mComponents) {
        const ComponentType* type = ComponentRegistry::Instance().Find(sc->mType);
        BH_ASSERT(type && type->Create, "only registered component types can be copied");
        // Components are added in the order of the source, so the same index names the same
        // component in both; Instantiate relies on this to redirect component references.
        pairs.emplace_back(o->AddComponent(*type), sc.get());
    }
    for (GameObject* child : src.mChildren) CloneTree(*child, o, map, pairs);
    return o;
}

namespace {

// Gives null for a target outside the copied tree; the caller then leaves the reference alone, and
// the copy points at the same object as the original.
GameObject* Remapped(const std::unordered_map<const GameObject*, GameObject*>& map, const ObjectHandle& h) {
    GameObject* target = h.GetEvenIfDestroyed();
    auto it = map.find(target);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    std::unordered_map<const GameObject*, GameObject*> map;
    std::vector<std::pair<Component*, const Component*>> pairs;
    GameObject* root;
    {
        // Holds the create hooks back until the fields are filled, or OnCreate would see default
        // values. The scope closes before mDeferCreate is tested below, so that test sees only
        // deferrals made by callers.
        DeferCreateHooks defer(*this);
        root = CloneTree(original, parent, map, pairs);
        root->mOrigin = original.Handle();
        for (auto& [dst, src] : pairs) {
            const ComponentType* type = ComponentRegistry::Instance().Find(src->mType);
            for (const FieldInfo& f : type->Fields) {
                // The plain copy still refers into the original tree; the branches below redirect
                // what has a counterpart in the copy.
                f.Copy(*dst, *src);
                void* addr = f.Address(*dst);
                if (f.Kind == FieldKind::Object) {
                    auto& h = *static_cast<ObjectHandle*>(addr);
                    if (GameObject* m = Remapped(map, h)) h = m->Handle();
                } else if (f.Kind == FieldKind::ObjectList) {
                    for (auto& h : *static_cast<std::vector<ObjectHandle>*>(addr))
                        if (GameObject* m = Remapped(map, h)) h = m->Handle();
                } else if (f.Kind == FieldKind::Component) {
                    auto& ref = *static_cast<ComponentRefBase*>(addr);
                    GameObject* m = Remapped(map, ref.Object);
                    if (!m || !ref.Target) continue;
                    const GameObject& from = ref.Target->Object();
                    // Finds the target's position among its object's components and takes the same
                    // position in the copy: a reference to the third component, index 2, becomes
                    // index 2 of m.
                    for (std::size_t i = 0; i < from.mComponents.size(); ++i) {
                        if (from.mComponents[i].get() == ref.Target) {
                            ref.Object = m->Handle();
                            ref.Target = m->mComponents[i].get();
                            break;
                        }
                    }
                }
            }
        }
    }
    // Under an outer DeferCreateHooks (content loading) the caller wakes the whole tree.
    if (mDeferCreate == 0) RunCreateHooks(*root);
    return root;
}

void World::Destroy(GameObject& object) {
    if (object.mDestroyed) return;
    // Under a parent that is already destroyed, this subtree is removed by the parent's entry in
    // the queue.
    bool queueRoot = !object.mParent || !object.mParent->mDestroyed;
    // Mark the whole subtree at once: handles read as gone and bound things end now.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A child destroyed earlier has already been counted and has run its callbacks, and so
        // have its descendants.
        if (o->mDestroyed) continue;
        o->mDestroyed = true;
        if (!o->mPrototype && mLiveObjects > 0) --mLiveObjects;
        // Moved out before the calls, so that a callback which reaches this object's lists cannot
        // change the one being walked.
        auto subs = std::move(o->mBoundSubscriptions);
        for (auto& s : subs) s.Cancel();
        auto callbacks = std::move(o->mDestroyCallbacks);
        for (auto& fn : callbacks) fn();
        for (GameObject* child : o->mChildren) stack.push_back(child);
    }
    if (queueRoot) mDestroyQueue.push_back(&object);
}

bool World::FlushDestroyed() {
    bool any = false;
    // Teardown hooks may destroy further objects. Those land in the fresh mDestroyQueue and are
    // handled by another turn, so the queue is empty on return.
    while (!mDestroyQueue.empty()) {
        any = true;
        auto queue = std::move(mDestroyQueue);
        mDestroyQueue.clear();
        // A queued object whose parent was destroyed after it is removed with the parent's
        // subtree; walking it twice would tear it down twice.
        std::erase_if(queue, [](const GameObject* o) { return o->mParent && o->mParent->mDestroyed; });
        std::vector<GameObject*> order;  // pre-order over every destroyed subtree
        for (GameObject* root : queue) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                order.push_back(o);
                // Pushed last to first, so that the first child is popped first. For A with
                // children B and C, and D under B, the order is A, B, D, C, and the removal below
                // runs C, D, B, A.
                for (auto it = o->mChildren.rbegin(); it != o->mChildren.rend(); ++it) stack.push_back(*it);
            }
        }
        for (GameObject* o : order) {
            for (auto& c : o->mComponents) {
                // A component whose OnCreate never ran gets no OnDestroy either.
                if (!c->mCreated) continue;
                // Destroy leaves the active flag as it was, so it still tells here whether the
                // component is owed an OnDisable. It is cleared once the object's components are
                // all done.
                if (o->mActiveInHierarchy) c->OnDisable();
                c->OnDestroy();
            }
            o->mActiveInHierarchy = false;
        }
        // Must come before RemoveObject: the lists hold raw pointers, and the tags gathered inside
        // point into the objects. Unlinking the roots from surviving parents has to precede the
        // freeing as well.
        CompactIndices(order);
        for (GameObject* root : queue)
            if (root->mParent) std::erase(root->mParent->mChildren, root);
        // Children go before their parents: a component may reach up as it is torn down.
        for (auto it = order.rbegin(); it != order.rend(); ++it) RemoveObject(*it);
    }
    return any;
}

// Removal leaves holes that the lists close only once they are half empty: a frame in which
// one enemy dies or one pickup is collected must not pay for the ten thousand lying still.
void World::CompactIndices(const std::vector<GameObject*>& removedObjects) {
    std::vector<TypeId> types;
    std::vector<const std::string*> tags;
    unsigned callbacks = 0;
    bool pending = false;
    for (GameObject* o : removedObjects) {
        // Prototypes were never put in these lists.
        if (o->mPrototype) continue;
        if (o->mTag != "Untagged") tags.push_back(&o->mTag);
        for (auto& c : o->mComponents) {
            // From here on SetUpdating leaves the lists alone for this component, so it cannot be
            // put back before it is freed.
            c->mRemoved = true;
            types.push_back(c->mType);
            callbacks |= c->mCallbacks;
            pending = pending || c->mQueuedForStart;
            if (c->mQueuedForStart) mPendingStart.Remove(c.get());
            if (c->mRejoinQueued) {
                c->mRejoinQueued = false;
                // RunUpdates would otherwise insert a freed component after its pass.
                std::erase(mRejoining, c.get());
            }
            if (auto it = mByType.find(c->mType); it != mByType.end()) it->second.Remove(c.get());
            if (c->mCallbacks & kCallsUpdate) mUpdateList.Remove(c.get());
            if (c->mCallbacks & kCallsFixedUpdate) mFixedList.Remove(c.get());
        }
    }
    // Sorted and made unique, so that each type's list is compacted once however many of its
    // components go.
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    for (TypeId type : types)
        if (auto it = mByType.find(type); it != mByType.end()) it->second.CompactIfSparse();
    if (callbacks & kCallsUpdate) mUpdateList.CompactIfSparse();
    if (callbacks & kCallsFixedUpdate) mFixedList.CompactIfSparse();
    if (pending) mPendingStart.CompactIfSparse();
    std::sort(tags.begin(), tags.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    // Compares the text and not the pointers: twenty objects with one tag cost a single sweep of
    // its list.
    tags.erase(std::unique(tags.begin(), tags.end(), [](const std::string* a, const std::string* b) { return *a == *b; }),
               tags.end());
    for (const std::string* tag : tags) {
        auto it = mByTag.find(*tag);
        // Goes by the flag, so objects destroyed during this flush and still queued leave the list
        // too; the tag lookups skip them anyway.
        if (it != mByTag.end()) std::erase_if(it->second, [](const GameObject* g) { return g->mDestroyed; });
    }
}

void World::RemoveObject(GameObject* object) {
    // Read first, because the reset below frees the object that holds it.
    std::uint32_t slot = object->mSlot;
    object->mChildren.clear();
    object->mParent = nullptr;
    mSlots[slot].Object.reset();
    // After this, a slot and generation pair kept from the old object resolves to null, even when
    // NewObject gives the slot to another: a pair of slot 5 and generation 2 no longer matches
    // once slot 5 is at generation 3.
    ++mSlots[slot].Generation;
    mFreeSlots.push_back(slot);
}

// An object marked by Destroy still resolves until the flush frees it.
GameObject* World::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= mSlots.size()) return nullptr;
    const Slot& s = mSlots[slot];
    return (s.Generation == generation) ? s.Object.get() : nullptr;
}

// Expects object.mTag to hold the new tag already; the old one is needed to find the list to
// leave.
void World::OnTagChanged(GameObject& object, const std::string& oldTag) {
    if (oldTag != "Untagged") {
        auto it = mByTag.find(oldTag);
        if (it != mByTag.end()) std::erase(it->second, &object);
    }
    if (object.mTag == "Untagged") return;
    auto& list = mByTag[object.mTag];
    // Keeps the list in creation order however late the tag is set: with serials 3, 8 and 12 in
    // the list, an object of serial 9 goes between 8 and 12.
    auto pos = std::upper_bound(list.begin(), list.end(), &object, [](const GameObject* a, const GameObject* b) {
        return a->mCreationSerial < b->mCreationSerial;
    });
    list.insert(pos, &object);
}

// Returns a copy of the list, so the caller may retag or destroy objects while walking it.
// Destroyed objects stay in the index until the flush, hence the test.
std::vector<GameObject*> World::FindWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    auto it = mByTag.find(tag);
    if (it == mByTag.end()) return out;
    for (GameObject* o : it->second)
        if (o->mActiveInHierarchy && !o->mDestroyed) out.push_back(o);
    return out;
}

std::size_t World::CountWithTag(const std::string& tag) const {
    auto it = mByTag.find(tag);
    if (it == mByTag.end()) return 0;
    std::size_t n = 0;
    for (GameObject* o : it->second) n += (o->mActiveInHierarchy && !o->mDestroyed) ? 1 : 0;
    return n;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (const Slot& s : mSlots)
        if (s.Object && !s.Object->mParent) roots.push_back(s.Object.get());
    // Slots are reused, so their order says nothing about age; sorting by serial restores the
    // creation order.
    std::sort(roots.begin(), roots.end(),
              [](const GameObject* a, const GameObject* b) { return a->mCreationSerial < b->mCreationSerial; });
    return roots;
}

void World::RunStarts() {
    // Starts may activate or create more objects; they start in this same pass.
    for (std::size_t i = 0; i < mPendingStart.Size(); ++i) {
        Component* c = mPendingStart[i];
        if (!c) continue;
        // Cleared before the test below, so that a component skipped because its object is
        // inactive can be queued again by OnActivated.
        c->mQueuedForStart = false;
        GameObject& o = *c->mObject;
        if (c->mStarted || o.mDestroyed || !o.mActiveInHierarchy) continue;
        // Set before Start, so that activating the object from within it cannot queue the
        // component again.
        c->mStarted = true;
        c->Start();
    }
    mPendingStart.Clear();
}

// While the scene is frozen, only trees under a persistent root keep running. The flag is read
// from the topmost ancestor, so setting it on a child has no effect here.
bool World::IsHeld(const GameObject& object) const {
    if (!mSceneFrozen) return false;
    const GameObject* root = &object;
    while (root->mParent) root = root->mParent;
    return !root->mPersistent;
}

void World::RunUpdates() {
    // Updating may create objects and grow the list: index, and only the ones present now.
    std::size_t count = mUpdateList.Size();
    mInUpdatePass = true;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = mUpdateList[i];
        if (!c) continue;
        const GameObject& o = *c->mObject;
        if (mSceneFrozen && IsHeld(o)) continue;
        if (c->mStarted && o.mActiveInHierarchy && !o.mDestroyed) c->Update();
    }
    mInUpdatePass = false;
    // The walk by index is over, so entries may now shift.
    auto rejoining = std::move(mRejoining);
    mRejoining.clear();
    for (Component* c : rejoining) {
        c->mRejoinQueued = false;
        // A component switched on and then off again within the pass is still queued, but its flag
        // is false and it stays out.
        if (c->mUpdating) mUpdateList.Insert(c);
    }
    mUpdateList.CompactIfSparse();
}

void World::RunFixedUpdates() {
    // SetUpdating does not touch this list, so this pass needs no rejoin queue.
    std::size_t count = mFixedList.Size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = mFixedList[i];
        if (!c) continue;
        const GameObject& o = *c->mObject;
        if (mSceneFrozen && IsHeld(o)) continue;
        if (c->mStarted && o.mActiveInHierarchy && !o.mDestroyed) c->FixedUpdate();
    }
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) { mScenes[name] = std::move(builder); }

bool World::HasScene(const std::string& name) const { return mScenes.count(name) != 0; }

// Only notes the name, so the caller's own object survives the call; ApplyPendingSceneLoad makes
// the switch. Of several valid requests the last one wins, and an unknown name leaves an earlier
// request in place.
void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        std::fprintf(stderr, "brackenholt: there is no scene named \"%s\"\n", name.c_str());
        return;
    }
    mPendingScene = name;
}

bool World::ApplyPendingSceneLoad() {
    if (mPendingScene.empty()) return false;
    // Taken and cleared before the builder runs, so a LoadScene call made while building is kept
    // for the next time.
    std::string name = std::move(mPendingScene);
    mPendingScene.clear();
    mSceneFrozen = false;
    for (GameObject* root : Roots())
        if (!root->mPersistent && !root->mPrototype) Destroy(*root);
    // The old scene is fully torn down before the builder adds anything.
    FlushDestroyed();
    mActiveScene = name;
    mSceneSerialsBegin = mNextSerial;
    mScenes.at(name)(*this);
    // Read before RunStarts, so what the starts create does not count as built with the scene.
    // With serials 100 before the builder and 140 after it, BuiltWithScene accepts 100 to 139.
    mSceneSerialsEnd = mNextSerial;
    if (mAfterSceneLoad) {
        RunStarts();
        // The hook runs once, after the new components have started. Clearing the member first
        // lets the hook set another for the next load.
        auto hook = std::move(mAfterSceneLoad);
        mAfterSceneLoad = nullptr;
        hook();
    }
    return true;
}

bool World::BuiltWithScene(const GameObject& object) const {
    return object.mCreationSerial >= mSceneSerialsBegin && object.mCreationSerial < mSceneSerialsEnd;
}

// Unlike a scene load, this takes persistent objects and prototypes too.
void World::Clear() {
    for (GameObject* root : Roots()) Destroy(*root);
    FlushDestroyed();
}

}  // namespace Brackenholt
