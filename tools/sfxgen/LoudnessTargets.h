#pragma once

#include <map>
#include <string>

namespace Brackenholt::SfxGen {

/// The mix's levels: a loudness for each kind of sound and the peak no clip may pass.
struct LoudnessTargets {
    std::map<std::string, double> Kinds;  // kind -> momentary loudness in LUFS
    double CeilingDb = -1;

    /// Parses the targets file; throws std::runtime_error naming `source` and the field.
    static LoudnessTargets FromJson(const std::string& text, const std::string& source);
};

}  // namespace Brackenholt::SfxGen
