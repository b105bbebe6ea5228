#include "platform/app/RunFingerprint.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace Brackenholt {

namespace {

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

void RunFingerprint::AddSection(std::string name, SectionWriter writer) {
    mSections.emplace_back(std::move(name), std::move(writer));
}

void RunFingerprint::OnCommit(const std::string& key, KeyValueStore::ValueType type, const std::string& text) {
    mWrites.push_back(Write{mEngine.FramesRun(), key, type, text});
}

std::string RunFingerprint::Text() const {
    nlohmann::json out;
    out["seed"] = mSeed;
    out["frames"] = mEngine.FramesRun();
    out["objects"] = mEngine.GetWorld().ObjectCount();
    for (const auto& [name, writer] : mSections) {
        // Text that is not JSON is hashed as a string: it still counts, and cannot throw here.
        std::string text = writer();
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        out["sections"][name] = value.is_discarded() ? nlohmann::json(text) : std::move(value);
    }
    nlohmann::json& writes = out["writes"] = nlohmann::json::array();
    for (const Write& w : mWrites) writes.push_back({w.Frame, w.Key, static_cast<int>(w.Type), w.Text});
    // Store strings are the player's own: invalid UTF-8 is replaced rather than thrown on.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string RunFingerprint::Hash() const { return fmt::format("{:016x}", Fnv1a(Text())); }

}  // namespace Brackenholt
