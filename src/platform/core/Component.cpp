/*
 * Answers a component's questions about its surroundings through the object it is attached to.
 * Until it has one, as in its constructor, GetWorld, GetEngine and IsDestroyed must not be called.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/WorldAccess.h"

namespace Brackenholt {

World& Component::GetWorld() const { return mObject->GetWorld(); }
Engine& Component::GetEngine() const { return mObject->GetWorld().GetEngine(); }
bool Component::IsDestroyed() const { return mObject->IsDestroyed(); }

void Component::SetUpdating(bool updating) {
    // Without an object there is no world to tell, so only the flag is set.
    if (mObject) WorldAccess::SetUpdating(mObject->GetWorld(), *this, updating);
    else mUpdating = updating;
}

const std::string& Component::TypeName() const {
    static const std::string unknown = "component";
    const ComponentType* t = ComponentRegistry::Instance().Find(mType);
    return t ? t->Name : unknown;
}

}  // namespace Brackenholt
