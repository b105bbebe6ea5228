#pragma once
// Private to the engine layer: the JSON side of content loading; game code reads content through ContentNode.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/content/ContentJson.h is private to the engine layer (src/platform)"
#endif
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Fields.h"

namespace Brackenholt {

/// The JSON side of content loading, kept out of public headers: reading files with
/// line and column on errors, and the plain field values every content file shares.
class ContentJson {
public:
    /// The parsed file; throws ContentError when it is missing or malformed.
    static nlohmann::json ParseFile(const std::string& path);
    /// A short description of a value for messages (`"fast"`, `2.5`, `an object`, ...).
    static std::string Describe(const nlohmann::json& value);
    /// What a value of the kind looks like in content, for "expected ..." messages.
    static std::string Expected(FieldKind kind);
    /// Reads a Bool, Int, Float, String, Vec2, Vec3, Color, StringList or Vec2List value
    /// into storage of that kind; returns the problem, or an empty string when it fits.
    /// Every number in it must lie in `range` (by default the kind's, NumberRange::For).
    static std::string ReadPlain(const nlohmann::json& value, FieldKind kind, void* out);
    static std::string ReadPlain(const nlohmann::json& value, FieldKind kind, void* out, const NumberRange& range);
    /// The problem of the first number in the value outside the range, or an empty string.
    static std::string CheckRange(const nlohmann::json& value, const NumberRange& range);
    /// A transform vector: [x, y] keeps `fillZ` as z, [x, y, z] sets all three.
    static bool ReadVec3(const nlohmann::json& value, Vec3& out, float fillZ);
};

}  // namespace Brackenholt
