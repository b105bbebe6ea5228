#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Brackenholt {

/// The named object layers (at most 32) and which pairs of them meet in physics.
/// Loaded from content; until then only "Default" exists and it meets itself.
class LayerTable {
public:
    static constexpr int kMaxLayers = 32;
    LayerTable();

    /// Index of the layer, or -1 when there is no such layer.
    int IndexOf(const std::string& name) const;
    const std::string& NameOf(int index) const;
    int Count() const { return static_cast<int>(mNames.size()); }
    /// Adds a layer (or returns the existing one's index).
    int Add(const std::string& name);
    void SetMeets(int a, int b, bool meet);
    bool Meets(int a, int b) const;
    /// Bit set of the layers that layer `a` meets.
    std::uint32_t MaskOf(int a) const { return mMasks[static_cast<std::size_t>(a)]; }

private:
    std::vector<std::string> mNames;
    std::array<std::uint32_t, kMaxLayers> mMasks{};
};

}  // namespace Brackenholt
