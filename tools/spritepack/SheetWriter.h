#pragma once

#include <filesystem>

#include "SheetPacker.h"

namespace Brackenholt::SpritePack {

/// Writes <dir>/<sheet>.png and <dir>/<sheet>.json, the pair the renderer loads.
class SheetWriter {
public:
    static constexpr int PixelsPerUnit = 25;

    /// Throws std::runtime_error when a file cannot be written.
    static void Write(const PackedSheet& sheet, const SpriteProject& project, const std::filesystem::path& dir);
    /// The JSON description alone, for callers that check it without touching files.
    static std::string Describe(const PackedSheet& sheet, const SpriteProject& project);
};

}  // namespace Brackenholt::SpritePack
