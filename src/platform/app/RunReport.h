#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Brackenholt {

/// What a run writes at exit for `--report`: frames run, frame-time percentiles, the object
/// count, and named sections that other modules add (game state, sounds played, ...).
class RunReport {
public:
    /// Makes the JSON text of a section when the report is written.
    using SectionWriter = std::function<std::string()>;

    struct FrameStats {
        double Median = 0;
        double P95 = 0;
        double Max = 0;
    };

    /// One frame's measured length in milliseconds, kept to the microsecond for the
    /// percentiles (the maximum exactly).
    void AddFrameTime(double milliseconds);
    std::size_t Frames() const { return mFrames; }
    void SetObjectCount(std::size_t count) { mObjects = count; }
    /// Adds a top-level entry `name` whose value is the JSON text the writer returns.
    /// Names are unique and never one of "frames", "frame_ms", "objects".
    void AddSection(std::string name, SectionWriter writer);

    /// Median and 95th percentile interpolate between the nearest ranks; all 0 without frames.
    FrameStats FrameTimes() const;
    std::string ToJson() const;
    /// Writes ToJson to the file; false (with the reason in `error`) when it cannot.
    bool WriteFile(const std::string& path, std::string& error) const;

private:
    // Frames counted by their length in whole microseconds: hours of frames take as much room
    // as the spread of their lengths, not one entry each.
    std::map<std::int64_t, std::uint64_t> mFramesByMicroseconds;
    std::size_t mFrames = 0;
    double mMaxMilliseconds = 0;
    std::size_t mObjects = 0;
    std::vector<std::pair<std::string, SectionWriter>> mSections;
};

}  // namespace Brackenholt
