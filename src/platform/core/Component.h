#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Handle.h"
#include "platform/core/TypeId.h"

namespace Brackenholt {

class GameObject;
class World;
class Engine;
class Collider2D;
struct Collision2D;

/// The base of everything attached to a scene object. The engine calls the hooks below;
/// a type registered with BH_REGISTER_COMPONENT is visited per frame and per physics step
/// only when it overrides Update or FixedUpdate.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& Object() const { return *mObject; }
    World& GetWorld() const;
    Engine& GetEngine() const;
    TypeId Type() const { return mType; }
    const std::string& TypeName() const;
    /// True from the moment its object's Destroy was called.
    bool IsDestroyed() const;
    /// Leaves or rejoins the per-frame Update pass; out of it the component stays enabled and
    /// hears every other hook. It rejoins at its place by creation among the others, as if it
    /// had never left; rejoining during the pass takes effect from the next frame. Copies start
    /// in the pass.
    void SetUpdating(bool updating);
    bool IsUpdating() const { return mUpdating; }
    /// Whether its type overrides OnCollisionEnter2D: physics skips contacts nobody hears.
    bool HearsCollisions() const { return mCallbacks & kCallsCollisionEnter; }

    /// At once when the object is made, copied or loaded (even while inactive).
    virtual void OnCreate() {}
    /// Once, the first frame its object is active, before its first Update.
    virtual void Start() {}
    virtual void Update() {}
    /// Each physics step (0.02 s of scaled time), after the step's contacts were delivered.
    virtual void FixedUpdate() {}
    /// When its object becomes active in the hierarchy, and when it stops being so.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// When the object is removed at the end of the frame in which it was destroyed.
    virtual void OnDestroy() {}
    /// Visibility notices from the renderer on this object (on changes only).
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    /// Contacts of any collider of this object, delivered after the physics step.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

private:
    friend class World;
    friend class GameObject;
    friend class ComponentIndex;
    GameObject* mObject = nullptr;
    TypeId mType = 0;
    unsigned mCallbacks = 0;
    bool mStarted = false;
    bool mCreated = false;
    bool mQueuedForStart = false;
    bool mRemoved = false;
    bool mUpdating = true;
    bool mRejoinQueued = false;  // rejoined during the pass, placed after it
    std::size_t mCreationSerial = 0;
    // Positions in the world's lists by type, of updates, of fixed updates and of starts due.
    std::uint32_t mTypeSlot = 0;
    std::uint32_t mStartSlot = 0;
    std::uint32_t mUpdateSlot = 0;
    std::uint32_t mFixedSlot = 0;
};

template <class T>
Ref<T>::Ref(T* component) {
    if (component) {
        Object = ObjectHandle(&static_cast<Component*>(component)->Object());
        Target = component;
    }
}

/// Which of the visited hooks T declares itself (or inherits from a base other than
/// Component): `&T::Update` names Component's only when no class below declares it.
template <class T>
constexpr unsigned CallbacksOf() {
    unsigned bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter2D), void (Component::*)(const Collision2D&)>)
        bits |= kCallsCollisionEnter;
    return bits;
}

}  // namespace Brackenholt
