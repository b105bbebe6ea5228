#pragma once
// Private to the engine layer: World's lookups by type are built on it; game code reaches it only through World.h.
#if !defined(BRACKENHOLT_ENGINE_INTERNAL) && !defined(BRACKENHOLT_INCLUDING_COMPONENT_INDEX)
#error "platform/core/ComponentIndex.h is private to the engine layer (src/platform)"
#endif
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Brackenholt {

class Component;

/// Components in creation order, with O(1) removal: a removed one leaves a hole that readers
/// skip, and the list closes its holes (keeping the order) once they are half of it. A frame
/// that removes a few of ten thousand lying pickups must not walk all of them.
class ComponentIndex {
public:
    /// Where each component keeps its position in this list.
    using SlotMember = std::uint32_t Component::*;

    explicit ComponentIndex(SlotMember slot) : mSlot(slot) {}

    void Add(Component* component);
    /// Puts the component back at its place by creation among the others, taking a hole near
    /// there when one is free. Only for lists kept in creation order; it must not be in it.
    void Insert(Component* component);
    /// Leaves a hole where the component was; it must be in this list.
    void Remove(Component* component);
    /// Closes the holes when they are half of the list or more.
    void CompactIfSparse();
    void Clear() {
        mItems.clear();
        mHoles = 0;
    }

    /// Entries including holes (null); indexing is stable until the next compaction or insert.
    std::size_t Size() const { return mItems.size(); }
    Component* operator[](std::size_t i) const { return mItems[i]; }
    const std::vector<Component*>& Items() const { return mItems; }
    std::size_t Holes() const { return mHoles; }

private:
    /// The first position past every entry created before `serial` (holes skipped).
    std::size_t UpperPlace(std::size_t serial) const;
    void Place(std::size_t at, Component* component);

    SlotMember mSlot;
    std::vector<Component*> mItems;
    std::size_t mHoles = 0;
};

}  // namespace Brackenholt
