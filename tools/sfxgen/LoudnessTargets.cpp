/*
 * Reads the loudness targets from JSON in one pass over the top-level keys, rejecting unknown ones
 * so that a misspelt name cannot pass unnoticed. Each level goes through the same range check, and
 * errors name the source and the field.
 */
#include "LoudnessTargets.h"

#include <fmt/core.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Brackenholt::SfxGen {
namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& why) {
    throw std::runtime_error(fmt::format("{}: {}: {}", source, field, why));
}

// Accepts -60 and 0 themselves. The type is tested before the value is read, as get<double>()
// would throw a different exception on a string.
double Level(const nlohmann::json& v, const std::string& source, const std::string& field) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() > 0 || v.get<double>() < -60)
        Fail(source, field, "must be a level from -60 to 0 dB");
    return v.get<double>();
}

}  // namespace

LoudnessTargets LoudnessTargets::FromJson(const std::string& text, const std::string& source) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) Fail(source, "(file)", "must hold one JSON object");
    LoudnessTargets t;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "comment") continue;
        if (it.key() == "ceiling") {
            t.CeilingDb = Level(it.value(), source, "ceiling");
        } else if (it.key() == "kinds" && it.value().is_object()) {
            for (auto kind = it.value().begin(); kind != it.value().end(); ++kind)
                t.Kinds[kind.key()] = Level(kind.value(), source, "kinds." + kind.key());
        } else {
            // A "kinds" that is not an object also ends up here, hence the two messages.
            Fail(source, it.key(), it.key() == "kinds" ? "must be an object of levels" : "unknown field");
        }
    }
    // Catches both a missing "kinds" and an empty one.
    if (t.Kinds.empty()) Fail(source, "kinds", "must name at least one kind");
    return t;
}

}  // namespace Brackenholt::SfxGen
