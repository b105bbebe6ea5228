/*
 * Resolves a handle's index and generation through its world, with Get adding the destroyed check
 * on top of GetEvenIfDestroyed.
 */
#include "platform/core/Handle.h"

#include "platform/core/GameObject.h"
#include "platform/core/WorldAccess.h"

namespace Brackenholt {

ObjectHandle::ObjectHandle(const GameObject* object) {
    // A null object leaves the default members, which make an empty handle.
    if (object) *this = object->Handle();
}

GameObject* ObjectHandle::GetEvenIfDestroyed() const {
    return mWorld ? WorldAccess::Resolve(*mWorld, mIndex, mGeneration) : nullptr;
}

GameObject* ObjectHandle::Get() const {
    GameObject* o = GetEvenIfDestroyed();
    return (o && !o->IsDestroyed()) ? o : nullptr;
}

}  // namespace Brackenholt
