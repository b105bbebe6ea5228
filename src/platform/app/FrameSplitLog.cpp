/*
 * Keeps the newest frame splits in a ring and sums them up as JSON. Add fills the vector up to its
 * capacity and then overwrites the oldest entry; the summary walks back from the newest.
 */
#include "platform/app/FrameSplitLog.h"

#include <fmt/format.h>

#include <algorithm>

namespace Brackenholt {

namespace {

// Nearest rank, as the native benchmarks count it.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // The added half rounds to the nearest index: with ten values the median is index 5 (4.5 +
    // 0.5) and the 95th percentile index 9 (8.55 + 0.5, cut down).
    auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

std::string StageJson(const std::vector<double>& values) {
    return fmt::format("{{\"median\": {:.4f}, \"p95\": {:.4f}}}", Percentile(values, 0.5), Percentile(values, 0.95));
}

}  // namespace

void FrameSplitLog::Add(const FrameSplit& split) {
    if (mSplits.size() < mCapacity) mSplits.push_back(split);
    else mSplits[mAdded % mCapacity] = split;
    ++mAdded;
}

std::string FrameSplitLog::SummaryJson(std::size_t frames) const {
    const std::size_t kept = mSplits.size();
    const std::size_t count = frames == 0 || frames > kept ? kept : frames;
    std::vector<double> update, physics, draw, total;
    for (std::size_t back = 1; back <= count; ++back) {
        // With capacity 4 and 6 frames added, the newest is in slot 5 % 4 = 1.
        const FrameSplit& s = mSplits[(mAdded - back) % mCapacity];
        update.push_back(s.UpdateMs);
        physics.push_back(s.PhysicsMs);
        draw.push_back(s.DrawMs);
        total.push_back(s.TotalMs());
    }
    return fmt::format("{{\"frames\": {}, \"update\": {}, \"physics\": {}, \"draw\": {}, \"total\": {}}}", count,
                       StageJson(update), StageJson(physics), StageJson(draw), StageJson(total));
}

}  // namespace Brackenholt
