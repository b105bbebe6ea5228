#include "platform/core/ComponentIndex.h"

#include "platform/core/Component.h"

namespace Brackenholt {

void ComponentIndex::Add(Component* component) {
    component->*mSlot = static_cast<std::uint32_t>(mItems.size());
    mItems.push_back(component);
}

void ComponentIndex::Remove(Component* component) {
    const std::uint32_t slot = component->*mSlot;
    if (slot >= mItems.size() || mItems[slot] != component) return;
    mItems[slot] = nullptr;
    ++mHoles;
}

void ComponentIndex::CompactIfSparse() {
    if (mHoles == 0 || mHoles * 2 < mItems.size()) return;
    std::size_t kept = 0;
    for (Component* c : mItems) {
        if (!c) continue;
        c->*mSlot = static_cast<std::uint32_t>(kept);
        mItems[kept++] = c;
    }
    mItems.resize(kept);
    mHoles = 0;
}

}  // namespace Brackenholt
