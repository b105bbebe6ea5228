/*
 * Keeps layer names in a list whose positions are the layer indices, and the pairs that meet as
 * one 32-bit mask per layer.
 */
#include "platform/core/LayerTable.h"

#include "platform/core/Assert.h"

namespace Brackenholt {

LayerTable::LayerTable() {
    Add("Default");
    SetMeets(0, 0, true);
}

int LayerTable::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < mNames.size(); ++i)
        if (mNames[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& LayerTable::NameOf(int index) const {
    BH_ASSERT(index >= 0 && index < Count(), "no such layer");
    return mNames[static_cast<std::size_t>(index)];
}

int LayerTable::Add(const std::string& name) {
    int existing = IndexOf(name);
    if (existing >= 0) return existing;
    // Checked after the lookup, so adding a known name still works when the table is full.
    BH_ASSERT(Count() < kMaxLayers, "too many layers");
    mNames.push_back(name);
    return Count() - 1;
}

// Writes both masks so that Meets gives the same answer in either order: SetMeets(0, 3, true) sets
// bit 3 in mask 0 and bit 0 in mask 3.
void LayerTable::SetMeets(int a, int b, bool meet) {
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (meet) {
        mMasks[ua] |= 1u << b;
        mMasks[ub] |= 1u << a;
    } else {
        mMasks[ua] &= ~(1u << b);
        mMasks[ub] &= ~(1u << a);
    }
}

bool LayerTable::Meets(int a, int b) const { return (mMasks[static_cast<std::size_t>(a)] >> b) & 1u; }

}  // namespace Brackenholt
