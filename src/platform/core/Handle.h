#pragma once
#include <cstdint>

#include "platform/core/Assert.h"

namespace Brackenholt {

class GameObject;
class World;
class Component;

/// A weak handle to a scene object: it can say whether its object still exists. It reads
/// as gone from the moment Destroy is called, although the object is removed only at the
/// end of the frame. Hold handles, not raw pointers, across frames.
class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(World* world, std::uint32_t index, std::uint32_t generation)
        : mWorld(world), mIndex(index), mGeneration(generation) {}
    explicit ObjectHandle(const GameObject* object);

    /// The object, or null once it was destroyed (or for an empty handle).
    GameObject* Get() const;
    /// The object until it is removed at the end of the frame, destroyed or not.
    GameObject* GetEvenIfDestroyed() const;
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    bool IsEmpty() const { return mWorld == nullptr; }
    bool operator==(const ObjectHandle& o) const {
        return mWorld == o.mWorld && mIndex == o.mIndex && mGeneration == o.mGeneration;
    }

private:
    World* mWorld = nullptr;
    std::uint32_t mIndex = 0;
    std::uint32_t mGeneration = 0;
};

/// The untyped part of a reference to a component: its object's handle and the component.
struct ComponentRefBase {
    ObjectHandle Object;
    Component* Target = nullptr;

    Component* GetBase() const { return Object.Get() ? Target : nullptr; }
    void Reset() {
        Object = {};
        Target = nullptr;
    }
};

/// A weak reference to a component of type T; empty once its object is destroyed.
template <class T>
struct Ref : ComponentRefBase {
    Ref() = default;
    Ref(T* component);  // defined in Component.h, which knows T's object
    T* Get() const { return static_cast<T*>(GetBase()); }
    /// Only for a reference known to be alive: ask first where it may not be.
    T* operator->() const {
        T* target = Get();
        BH_ASSERT(target, "a reference to a destroyed or missing component was followed");
        return target;
    }
    explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace Brackenholt
