/*
 * Collects a run's figures and turns them into one JSON document. Frame lengths go into an ordered
 * histogram, from which the percentiles are read by walking ranks upward, while the maximum is
 * tracked separately. Sections are stored as callbacks and run only when ToJson is called, so they
 * describe the state at that moment; WriteFile is ToJson plus the file handling.
 */
#include "platform/app/RunReport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Assert.h"

namespace Brackenholt {

namespace {

bool IsBuiltInName(const std::string& name) { return name == "frames" || name == "frame_ms" || name == "objects"; }

double Milliseconds(std::int64_t microseconds) { return static_cast<double>(microseconds) / 1000.0; }

// The value at a rank (0 the shortest) of frames counted by length.
double ValueAtRank(const std::map<std::int64_t, std::uint64_t>& counts, std::uint64_t rank) {
    // With three frames of 16000 and one of 17000 microseconds, rank 2 gives 16 ms (2 < 3) and
    // rank 3 gives 17 ms (3 < 4).
    std::uint64_t seen = 0;
    for (const auto& [microseconds, count] : counts) {
        seen += count;
        if (rank < seen) return Milliseconds(microseconds);
    }
    // A rank past the last frame yields the longest length.
    return counts.empty() ? 0 : Milliseconds(counts.rbegin()->first);
}

// Linear interpolation between the two nearest ranks.
double Percentile(const std::map<std::int64_t, std::uint64_t>& counts, std::size_t frames, double fraction) {
    if (frames == 0) return 0;
    // For those four frames and 0.95 the position is 2.85: rank 2 is 16, rank 3 is 17, and the
    // weight 0.85 gives 16.85 ms.
    double position = fraction * static_cast<double>(frames - 1);
    auto below = static_cast<std::uint64_t>(position);
    double low = ValueAtRank(counts, below);
    // The last rank has no upper neighbour; a single frame always ends here.
    if (below + 1 >= frames) return low;
    double weight = position - static_cast<double>(below);
    return low + (ValueAtRank(counts, below + 1) - low) * weight;
}

}  // namespace

void RunReport::AddSection(std::string name, SectionWriter writer) {
    BH_ASSERT(!IsBuiltInName(name), "a report section cannot replace a built-in entry");
    // ToJson assigns by key, so a repeated name would replace the earlier section's value.
    for (auto& s : mSections) BH_ASSERT(s.first != name, "report section added twice");
    mSections.emplace_back(std::move(name), std::move(writer));
}

void RunReport::AddFrameTime(double milliseconds) {
    // Rounded to the nearest microsecond: 16.6667 ms is counted under 16667.
    ++mFramesByMicroseconds[std::llround(milliseconds * 1000.0)];
    mMaxMilliseconds = mFrames == 0 ? milliseconds : std::max(mMaxMilliseconds, milliseconds);
    ++mFrames;
}

RunReport::FrameStats RunReport::FrameTimes() const {
    FrameStats stats;
    stats.Median = Percentile(mFramesByMicroseconds, mFrames, 0.5);
    stats.P95 = Percentile(mFramesByMicroseconds, mFrames, 0.95);
    stats.Max = mMaxMilliseconds;
    return stats;
}

std::string RunReport::ToJson() const {
    FrameStats stats = FrameTimes();
    nlohmann::ordered_json out;
    out["frames"] = mFrames;
    out["frame_ms"] = {{"median", stats.Median}, {"p95", stats.P95}, {"max", stats.Max}};
    out["objects"] = mObjects;
    for (auto& [name, writer] : mSections) {
        // With exceptions off, bad text comes back as a discarded value, which the assertion below
        // tests for.
        auto value = nlohmann::ordered_json::parse(writer(), nullptr, false);
        BH_ASSERT(!value.is_discarded(), "a report section wrote text that is not JSON");
        out[name] = std::move(value);
    }
    return out.dump(2) + "\n";
}

bool RunReport::WriteFile(const std::string& path, std::string& error) const {
    // Built before the file is opened, so the section writers have finished by the time an old
    // report is truncated.
    std::string text = ToJson();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << text;
    // Flushed before the final test, since a failed write may only show once the buffer is
    // emptied.
    if (file) file.flush();
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace Brackenholt
