/*
 * Turns a handle's index and generation into an object by asking its world on each call, so no
 * object pointer is stored.
 */
#include "platform/core/Handle.h"

#include "platform/core/GameObject.h"

namespace Brackenholt {

ObjectHandle::ObjectHandle(const GameObject* object) {
    if (object) *this = object->Handle();
}

GameObject* ObjectHandle::GetEvenIfDestroyed() const {
    return mWorld ? mWorld->Resolve(mIndex, mGeneration) : nullptr;
}

GameObject* ObjectHandle::Get() const {
    GameObject* o = GetEvenIfDestroyed();
    return (o && !o->IsDestroyed()) ? o : nullptr;
}

}  // namespace Brackenholt
