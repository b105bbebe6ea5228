#pragma once

#include <string>
#include <vector>

#include "SpriteModel.h"

namespace Brackenholt::SpritePack {

/// Where one sprite's own pixels landed in the sheet image (top-left origin).
struct Placement {
    const SpriteDef* Sprite = nullptr;
    int X = 0, Y = 0;
};

struct PackedSheet {
    std::string Name;
    int Width = 0, Height = 0;
    std::vector<Color> Pixels;  ///< row-major, top row first
    std::vector<Placement> Placements;  ///< in the order the sprites were given
};

/// Packs sprites into the smallest power-of-two image that holds them. Each sprite is
/// surrounded by a copy of its own edge pixels and then by transparent padding, so that
/// filtered or scaled sampling at a sprite's edge never picks up a neighbour.
class SheetPacker {
public:
    static constexpr int Extrusion = 1;
    static constexpr int Padding = 1;
    static constexpr int MaxSize = 4096;

    /// Throws std::runtime_error when the sprites do not fit in MaxSize × MaxSize.
    static PackedSheet Pack(const std::string& sheetName, const std::vector<const SpriteDef*>& sprites);
};

}  // namespace Brackenholt::SpritePack
