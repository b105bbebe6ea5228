#pragma once
#include "platform/core/Component.h"
#include "platform/core/SystemRegistry.h"

namespace Brackenholt {

/// The base of the game's scene components: a component with access to the game's registry.
class GameComponent : public Component {
public:
    SystemRegistry* Registry() const { return SystemRegistry::Main(); }
    template <class T>
    T* GetSystem() const {
        SystemRegistry* r = Registry();
        return r ? r->GetSystem<T>() : nullptr;
    }
};

}  // namespace Brackenholt
