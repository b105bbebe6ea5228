#pragma once
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/render/RendererComponent.h"
#include "platform/render/Sprite.h"

namespace Brackenholt {

/// A cell of a grid, or a size in cells.
struct Cell {
    int x = 0, y = 0;
    constexpr bool operator==(const Cell&) const = default;
};

/// A rectangle of tiles drawn in one batch. Cells are one world unit; the grid lies at the
/// world origin, and the tilemap's own cells start at its object's position. Each cell
/// holds an index into Palette, written as one character per cell in Rows.
class Tilemap : public RendererComponent {
public:
    /// The tile sprites the cells name.
    std::vector<AssetRef<Sprite>> Palette;
    /// One string per row, the top row first; a character per cell: '0'-'9', 'a'-'z',
    /// 'A'-'Z' name palette entries 0-61, '.' or ' ' an empty cell.
    std::vector<std::string> Rows;
    Brackenholt::Color Color = Brackenholt::Color::White();

    static void DeclareFields(FieldList<Tilemap>& f);

    /// Width (the longest row) and height (the number of rows) in cells.
    Cell Size() const;
    /// The grid cell containing the point, rounding down (x = -0.5 lies in cell -1).
    static Cell WorldToCell(Vec3 world);
    /// The world position of the cell's lower-left corner.
    static Vec3 CellToWorld(Cell cell);
    /// The palette index of one of its own cells (0,0 at the bottom-left), or -1 when empty.
    int GetTile(Cell local) const;
    /// Sets a cell to a palette index (or -1 to empty it), growing the map when needed.
    void SetTile(Cell local, int paletteIndex);
    /// Empty, or what is wrong with Rows (an unknown character or one past the palette).
    std::string CheckCells() const;

    bool WorldBounds(Rect& out) const override;

    static int IndexOfChar(char c);
    static char CharOfIndex(int index);
};

}  // namespace Brackenholt
