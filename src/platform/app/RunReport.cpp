#include "platform/app/RunReport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Assert.h"

namespace Brackenholt {

namespace {

bool IsBuiltInName(const std::string& name) { return name == "frames" || name == "frame_ms" || name == "objects"; }

// Linear interpolation between the two nearest ranks of sorted values.
double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    double position = fraction * static_cast<double>(sorted.size() - 1);
    auto below = static_cast<std::size_t>(position);
    if (below + 1 >= sorted.size()) return sorted.back();
    double weight = position - static_cast<double>(below);
    return sorted[below] + (sorted[below + 1] - sorted[below]) * weight;
}

}  // namespace

void RunReport::AddSection(std::string name, SectionWriter writer) {
    BH_ASSERT(!IsBuiltInName(name), "a report section cannot replace a built-in entry");
    for (auto& s : mSections) BH_ASSERT(s.first != name, "report section added twice");
    mSections.emplace_back(std::move(name), std::move(writer));
}

RunReport::FrameStats RunReport::FrameTimes() const {
    std::vector<double> sorted = mFrameTimes;
    std::sort(sorted.begin(), sorted.end());
    FrameStats stats;
    stats.Median = Percentile(sorted, 0.5);
    stats.P95 = Percentile(sorted, 0.95);
    stats.Max = sorted.empty() ? 0 : sorted.back();
    return stats;
}

std::string RunReport::ToJson() const {
    FrameStats stats = FrameTimes();
    nlohmann::ordered_json out;
    out["frames"] = mFrameTimes.size();
    out["frame_ms"] = {{"median", stats.Median}, {"p95", stats.P95}, {"max", stats.Max}};
    out["objects"] = mObjects;
    for (auto& [name, writer] : mSections) {
        auto value = nlohmann::ordered_json::parse(writer(), nullptr, false);
        BH_ASSERT(!value.is_discarded(), "a report section wrote text that is not JSON");
        out[name] = std::move(value);
    }
    return out.dump(2) + "\n";
}

bool RunReport::WriteFile(const std::string& path, std::string& error) const {
    std::string text = ToJson();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << text;
    if (file) file.flush();
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace Brackenholt
