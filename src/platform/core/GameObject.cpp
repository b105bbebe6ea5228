/*
 * Keeps one node of the scene tree consistent while its parent, pose, tag, layer or active flag
 * changes. Poses are stored relative to the parent, and world values are worked out on demand by
 * recursion up the chain. Changes travel the other way: NotifyTransformChanged and
 * UpdateActiveInHierarchy walk down the children. Tag changes, activation, attaching components
 * and destruction are passed on to the World.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/WorldAccess.h"

namespace Brackenholt {

GameObject::GameObject(World& world, std::uint32_t slot, std::uint32_t generation, std::string name)
    : mWorld(&world), mSlot(slot), mGeneration(generation), mName(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    if (tag == mTag) return;
    // The new tag is in place before the world is told, so the old one is kept aside to pass
    // along.
    std::string old = std::move(mTag);
    mTag = std::move(tag);
    if (!mPrototype) WorldAccess::OnTagChanged(*mWorld, *this, old);
}

void GameObject::SetLayer(int layer) {
    if (layer == mLayer) return;
    mLayer = layer;
    NotifyTransformChanged();  // the physics layer re-reads the filter with the pose
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    bool parentActive = mParent ? mParent->mActiveInHierarchy : true;
    UpdateActiveInHierarchy(parentActive);
}

// The cached flag is true only when this object and its whole chain of ancestors are active;
// prototypes and destroyed objects stay false.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = !mPrototype && !mDestroyed && parentActive && mActiveSelf;
    // Children depend on this object only through the flag, so an unchanged flag ends the walk for
    // the whole subtree.
    if (now == mActiveInHierarchy) return;
    mActiveInHierarchy = now;
    if (now) WorldAccess::OnActivated(*mWorld, *this);
    for (auto& c : mComponents) {
        if (!c->mCreated) continue;
        if (now) c->OnEnable();
        else c->OnDisable();
    }
    for (GameObject* child : mChildren) child->UpdateActiveInHierarchy(now);
}

void GameObject::Destroy() { mWorld->Destroy(*this); }

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == mParent) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too.
    for (GameObject* p = parent; p; p = p->mParent) BH_ASSERT(p != this, "an object cannot become its own descendant");
    // Must be read before the links change, since both values are computed through the old parent.
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    if (mParent) std::erase(mParent->mChildren, this);
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);
    if (keepWorldPose) {
        // Converts through the new parent, so mParent must already be set. Local scale is left
        // alone, so the world scale may change.
        SetPosition(worldPos);
        SetRotation(worldRot);
    } else {
        NotifyTransformChanged();
    }
    UpdateActiveInHierarchy(parent ? parent->mActiveInHierarchy : true);
}

// An empty path returns this object. For "a/b" the first pass finds child "a", the second finds
// "b" among its children; the first match in child order wins.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : node->mChildren) {
            if (child->mName == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->mParent) o = o->mParent;
    return o;
}

void GameObject::SetLocalPosition(Vec3 p) {
    mLocalPosition = p;
    NotifyTransformChanged();
}
void GameObject::SetLocalRotation(float degrees) {
    mLocalRotation = degrees;
    NotifyTransformChanged();
}
void GameObject::SetLocalScale(Vec3 s) {
    mLocalScale = s;
    NotifyTransformChanged();
}

// Scale, then rotate, then translate, one level at a time up to the root. With scale 2, rotation
// 180 and position (5, 0), local (1, 0) becomes (2, 0), (-2, 0), then (3, 0).
Vec2 GameObject::TransformPoint(Vec2 local) const {
    Vec2 scaled{local.x * mLocalScale.x, local.y * mLocalScale.y};
    Vec2 p = Rotate(scaled, mLocalRotation) + mLocalPosition.XY();
    return mParent ? mParent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost ancestor first. An axis with zero scale cannot
// be inverted and gives 0 instead of dividing by zero.
Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
    Vec2 inParent = mParent ? mParent->InverseTransformPoint(world) : world;
    Vec2 p = Rotate(inParent - mLocalPosition.XY(), -mLocalRotation);
    return {mLocalScale.x != 0 ? p.x / mLocalScale.x : 0, mLocalScale.y != 0 ? p.y / mLocalScale.y : 0};
}

Vec3 GameObject::Position() const {
    if (!mParent) return mLocalPosition;
    Vec2 xy = mParent->TransformPoint(mLocalPosition.XY());
    // Depth is a plain sum along the chain; parent scale and rotation affect only x and y.
    return {xy.x, xy.y, mParent->Position().z + mLocalPosition.z};
}

float GameObject::Rotation() const {
    // Angles add up without wrapping: 270 under a parent at 180 gives 450.
    return mParent ? mParent->Rotation() + mLocalRotation : mLocalRotation;
}

Vec3 GameObject::LossyScale() const {
    if (!mParent) return mLocalScale;
    Vec3 p = mParent->LossyScale();
    return {p.x * mLocalScale.x, p.y * mLocalScale.y, p.z * mLocalScale.z};
}

void GameObject::SetPosition(Vec3 p) {
    if (!mParent) {
        SetLocalPosition(p);
        return;
    }
    Vec2 xy = mParent->InverseTransformPoint(p.XY());
    SetLocalPosition({xy.x, xy.y, p.z - mParent->Position().z});
}

void GameObject::SetRotation(float degrees) {
    SetLocalRotation(mParent ? degrees - mParent->Rotation() : degrees);
}

// Writes the fields directly because the SetLocal setters would call the hooks. Only this object's
// version is raised, not its children's.
void GameObject::SetWorldPoseSilently(Vec3 position, float rotationDegrees) {
    if (!mParent) {
        mLocalPosition = position;
        mLocalRotation = rotationDegrees;
    } else {
        Vec2 xy = mParent->InverseTransformPoint(position.XY());
        mLocalPosition = {xy.x, xy.y, position.z - mParent->Position().z};
        mLocalRotation = rotationDegrees - mParent->Rotation();
    }
    ++mTransformVersion;
}

void GameObject::AddTransformHook(TransformHook* hook) { mTransformHooks.push_back(hook); }
void GameObject::RemoveTransformHook(TransformHook* hook) { std::erase(mTransformHooks, hook); }

void GameObject::NotifyTransformChanged() {
    ++mTransformVersion;
    for (TransformHook* h : mTransformHooks) h->OnTransformChanged(*this);
    for (GameObject* child : mChildren) child->NotifyTransformChanged();
}

Component* GameObject::AddComponent(const ComponentType& type) {
    BH_ASSERT(type.Create, "abstract component types cannot be added");
    auto component = type.Create();
    Component* raw = component.get();
    Attach(std::move(component), type.Id, type.Callbacks);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, TypeId type, unsigned callbacks) {
    WorldAccess::AttachComponent(*mWorld, *this, std::move(component), type, callbacks);
}

void GameObject::BindSubscription(Subscription s) {
    // Destruction has already ended the bound subscriptions, so a late one is cancelled at once
    // rather than stored.
    if (mDestroyed) {
        s.Cancel();
        return;
    }
    mBoundSubscriptions.push_back(std::move(s));
}

}  // namespace Brackenholt
