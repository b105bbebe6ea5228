#pragma once
#include <cstddef>
#include <functional>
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

    /// One frame's measured length in milliseconds.
    void AddFrameTime(double milliseconds) { mFrameTimes.push_back(milliseconds); }
    std::size_t Frames() const { return mFrameTimes.size(); }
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
    std::vector<double> mFrameTimes;
    std::size_t mObjects = 0;
    std::vector<std::pair<std::string, SectionWriter>> mSections;
};

}  // namespace Brackenholt
