#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"

namespace Brackenholt {

/// The game's one seedable random source. Its own generator and mappings, so that a seed
/// gives the same run with every standard library and toolchain.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EED) { Seed(seed); }
    void Seed(std::uint64_t seed);

    /// Uniform float in [a, b]; both ends can be drawn.
    float Range(float a, float b);
    /// Uniform integer from a up to b - 1; a when b <= a.
    int Range(int a, int b);
    /// Uniform float in [0, 1].
    float Value();
    std::uint32_t NextU32();
    /// The generator's whole state, for saving a run and going on with the same draws.
    std::uint64_t State() const { return mState; }
    std::uint64_t Increment() const { return mIncrement; }
    /// An increment must be odd; an even one is made odd, so that no saved state breaks the period.
    void SetState(std::uint64_t state, std::uint64_t increment) {
        mState = state;
        mIncrement = increment | 1u;
    }

    template <class T>
    const T& Element(const std::vector<T>& list) {
        BH_ASSERT(!list.empty(), "random element of an empty list");
        return list[static_cast<std::size_t>(Range(0, static_cast<int>(list.size())))];
    }
    /// Removes a uniformly chosen element and returns it; the order of the others is kept.
    template <class T>
    T TakeOut(std::vector<T>& list) {
        BH_ASSERT(!list.empty(), "take out of an empty list");
        auto index = static_cast<std::size_t>(Range(0, static_cast<int>(list.size())));
        T value = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return value;
    }

private:
    std::uint64_t mState = 0;
    std::uint64_t mIncrement = 0;
};

}  // namespace Brackenholt
