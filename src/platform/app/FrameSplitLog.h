#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/FrameSplit.h"

namespace Brackenholt {

/// The last frames' splits, for benchmarks that read the game's own frame time by stage: in
/// the browser through the "frame-times" test query, on the desktop in the report.
class FrameSplitLog {
public:
    explicit FrameSplitLog(std::size_t capacity = 7200) : mCapacity(capacity ? capacity : 1) {}

    void Add(const FrameSplit& split);
    /// Forgets the frames so far (a benchmark's warm-up).
    void Clear() {
        mSplits.clear();
        mAdded = 0;
    }
    /// Frames added so far (more than are kept once the log is full).
    std::size_t Added() const { return mAdded; }

    /// {"frames": n, "update": {"median": ms, "p95": ms}, "physics": ..., "draw": ..., "total": ...}
    /// over the last `frames` frames kept (all kept when 0 or more than are kept).
    std::string SummaryJson(std::size_t frames = 0) const;

private:
    std::size_t mCapacity;
    std::vector<FrameSplit> mSplits;  // a ring once full; mAdded % mCapacity is the oldest
    std::size_t mAdded = 0;
};

}  // namespace Brackenholt
