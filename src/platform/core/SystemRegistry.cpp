#include "platform/core/SystemRegistry.h"

namespace Brackenholt {

namespace {
SystemRegistry::Provider gProvider = nullptr;
}

void SystemRegistry::Initialise() {
    if (mInitialised) return;
    mInitialised = true;
    Init();
    // OnInit may look systems up (and so read mSystems): index, not iterators.
    for (std::size_t i = 0; i < mSystems.size(); ++i) mSystems[i].System->OnInit();
}

SystemRegistry* SystemRegistry::Main() { return gProvider ? gProvider() : nullptr; }

void SystemRegistry::SetMainProvider(Provider provider) { gProvider = provider; }

}  // namespace Brackenholt
