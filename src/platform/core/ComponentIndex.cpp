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

std::size_t ComponentIndex::UpperPlace(std::size_t serial) const {
    // Every entry in [0, lo) was created before, every one in [hi, size) after.
    std::size_t lo = 0, hi = mItems.size();
    while (lo < hi) {
        std::size_t probe = lo + (hi - lo) / 2;
        const std::size_t mid = probe;
        while (probe < hi && !mItems[probe]) ++probe;
        if (probe < hi && mItems[probe]->mCreationSerial < serial) lo = probe + 1;
        else hi = mid;
    }
    return lo;
}

void ComponentIndex::Place(std::size_t at, Component* component) {
    component->*mSlot = static_cast<std::uint32_t>(at);
    mItems[at] = component;
}

void ComponentIndex::Insert(Component* component) {
    const std::size_t at = UpperPlace(component->mCreationSerial);
    const std::size_t size = mItems.size();
    if (at < size && !mItems[at]) {
        --mHoles;
        return Place(at, component);
    }
    if (at > 0 && !mItems[at - 1]) {
        --mHoles;
        return Place(at - 1, component);
    }
    // No hole at the place: slide the entries between it and the nearest hole by one, so that
    // only those few learn a new slot (a frame may put back many flying pickups).
    std::size_t right = at, left = at;  // `left` is one past the candidate
    while (true) {
        if (right < size && !mItems[right]) {
            for (std::size_t i = right; i > at; --i) Place(i, mItems[i - 1]);
            --mHoles;
            return Place(at, component);
        }
        if (left > 1 && !mItems[left - 2]) {
            for (std::size_t i = left - 2; i + 1 < at; ++i) Place(i, mItems[i + 1]);
            --mHoles;
            return Place(at - 1, component);
        }
        if (right >= size && left <= 1) break;
        if (right < size) ++right;
        if (left > 1) --left;
    }
    mItems.push_back(nullptr);
    for (std::size_t i = size; i > at; --i) Place(i, mItems[i - 1]);
    Place(at, component);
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
