#include "platform/core/Random.h"

namespace Brackenholt {

// PCG32 (XSH RR): small, fast and identical on every platform.
void Random::Seed(std::uint64_t seed) {
    mState = 0;
    mIncrement = (seed << 1u) | 1u;
    NextU32();
    mState += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    std::uint64_t old = mState;
    mState = old * 6364136223846793005ULL + mIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
    // 24 bits over 2^24 - 1, so that 1.0 itself is a possible draw.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float a, float b) {
    float v = Value();
    if (v >= 1.0f) return b;  // a + (b - a) can round away from b
    return a + (b - a) * v;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-shift: no modulo bias worth speaking of for game spans.
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    // In 64 bits: the offset alone can exceed INT_MAX when the span is wider than it.
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

}  // namespace Brackenholt
