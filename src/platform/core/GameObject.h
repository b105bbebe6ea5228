#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

class World;

/// Told when an object's transform is changed by code (the physics layer moves bodies
/// and child collider shapes with it). Changes made through the *Silently setters are not told.
class TransformHook {
public:
    virtual ~TransformHook() = default;
    virtual void OnTransformChanged(GameObject& object) = 0;
};

/// A scene object: a node of the transform hierarchy with a name, a tag, a layer, an
/// active flag and components. Made, copied and destroyed through its World.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& GetWorld() const { return *mWorld; }
    ObjectHandle Handle() const { return ObjectHandle(mWorld, mSlot, mGeneration); }

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int Layer() const { return mLayer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);
    /// True from the moment Destroy was called on it or on an ancestor.
    bool IsDestroyed() const { return mDestroyed; }
    /// A template kept out of the scene: never started, updated, found or drawn.
    bool IsPrototype() const { return mPrototype; }
    /// A root that scene loads leave alone (World::SetPersistent).
    bool IsPersistent() const { return mPersistent; }
    /// Removed at the end of the frame, with its children. Until then it finishes the
    /// call it is in, but its bound subscriptions and actions have ended.
    void Destroy();

    // Hierarchy.
    GameObject* Parent() const { return mParent; }
    const std::vector<GameObject*>& Children() const { return mChildren; }
    /// Re-parents; keeps the world pose when keepWorldPose is true.
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    /// A direct child by name, or a path of names separated by '/'.
    GameObject* FindChild(std::string_view nameOrPath) const;
    GameObject* Root();

    // Transform: position (z is depth), rotation about z in degrees, scale.
    Vec3 LocalPosition() const { return mLocalPosition; }
    float LocalRotation() const { return mLocalRotation; }
    Vec3 LocalScale() const { return mLocalScale; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);
    Vec3 Position() const;
    float Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(float degrees);
    /// A point from this object's local space into world space, and back.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    /// World pose written by the physics layer: tells no transform hook.
    void SetWorldPoseSilently(Vec3 position, float rotationDegrees);
    std::uint32_t TransformVersion() const { return mTransformVersion; }
    void AddTransformHook(TransformHook* hook);
    void RemoveTransformHook(TransformHook* hook);

    // Components.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const ComponentType& type);
    /// The first component that is a T (T may be a base or an interface).
    template <class T>
    T* GetComponent() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Self first, then descendants depth first; inactive ones included when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Self first, then the ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->mParent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

    /// Ends the subscription when this object is destroyed.
    void BindSubscription(Subscription s);
    /// Runs at the moment Destroy is called (before the end of the frame).
    void OnDestroyCalled(std::function<void()> fn) { mDestroyCallbacks.push_back(std::move(fn)); }
    std::size_t CreationSerial() const { return mCreationSerial; }
    /// The object this one was copied from by World::Instantiate (null handle otherwise).
    const ObjectHandle& Origin() const { return mOrigin; }

private:
    friend class World;
    GameObject(World& world, std::uint32_t slot, std::uint32_t generation, std::string name);
    void NotifyTransformChanged();
    void UpdateActiveInHierarchy(bool parentActive);
    void Attach(std::unique_ptr<Component> component, TypeId type, unsigned callbacks);

    World* mWorld;
    std::uint32_t mSlot;
    std::uint32_t mGeneration;
    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mDestroyed = false;
    bool mPrototype = false;
    bool mPersistent = false;
    std::size_t mCreationSerial = 0;
    ObjectHandle mOrigin;
    GameObject* mParent = nullptr;
    std::vector<GameObject*> mChildren;
    Vec3 mLocalPosition{};
    float mLocalRotation = 0;
    Vec3 mLocalScale{1, 1, 1};
    std::uint32_t mTransformVersion = 0;
    std::vector<TransformHook*> mTransformHooks;
    std::vector<std::unique_ptr<Component>> mComponents;
    std::vector<Subscription> mBoundSubscriptions;
    std::vector<std::function<void()>> mDestroyCallbacks;
};

}  // namespace Brackenholt

#include "platform/core/World.h"

namespace Brackenholt {

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>();
    T* raw = component.get();
    Attach(std::move(component), TypeIdOf<T>(), CallbacksOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy && !mPrototype) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : mChildren) {
        if (!includeInactive && !child->mActiveSelf) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

}  // namespace Brackenholt
