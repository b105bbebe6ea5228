/*
 * Keeps a tile grid as text rows and converts between characters, palette indices and cells. Rows
 * run from the top down while cell y counts up from the bottom, so GetTile and SetTile both flip
 * the row index. Rows may differ in length, and cells beyond a row's end read as empty. GetTile
 * also reads bad characters as empty, while CheckCells reports them.
 */
#include "platform/render/Tilemap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Tilemap);

void Tilemap::DeclareFields(FieldList<Tilemap>& f) {
    RendererComponent::DeclareFields(f);
    f.Add("Palette", &Tilemap::Palette).Add("Rows", &Tilemap::Rows).Add("Color", &Tilemap::Color);
}

// Returns -1 for an empty cell but -2 for an unknown character, which lets CheckCells tell them
// apart. 'b' gives 11 and 'C' gives 38.
int Tilemap::IndexOfChar(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
    if (c >= 'A' && c <= 'Z') return 36 + (c - 'A');
    if (c == '.' || c == ' ') return -1;
    return -2;
}

char Tilemap::CharOfIndex(int index) {
    if (index < 0) return '.';
    if (index < 10) return static_cast<char>('0' + index);
    if (index < 36) return static_cast<char>('a' + index - 10);
    if (index < 62) return static_cast<char>('A' + index - 36);
    return '.';
}

Cell Tilemap::Size() const {
    int width = 0;
    for (auto& r : Rows) width = std::max(width, static_cast<int>(r.size()));
    return Cell{width, static_cast<int>(Rows.size())};
}

namespace {
// A position far off any map (or not a number at all) still names a cell, never an int overflow.
int CellOf(float v) {
    // std::clamp would let NaN through, and converting NaN to int is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::floor(static_cast<double>(v)), -1e9, 1e9));
}
}  // namespace

// Cells here belong to the world grid; the object's position is not subtracted, unlike the local
// cells GetTile takes.
Cell Tilemap::WorldToCell(Vec3 world) { return Cell{CellOf(world.x), CellOf(world.y)}; }

Vec3 Tilemap::CellToWorld(Cell cell) { return Vec3{static_cast<float>(cell.x), static_cast<float>(cell.y), 0}; }

int Tilemap::GetTile(Cell local) const {
    int height = static_cast<int>(Rows.size());
    if (local.x < 0 || local.y < 0 || local.y >= height) return -1;
    // With 3 rows, local.y = 0 reads Rows[2], the last string.
    const std::string& row = Rows[static_cast<std::size_t>(height - 1 - local.y)];
    if (local.x >= static_cast<int>(row.size())) return -1;
    int index = IndexOfChar(row[static_cast<std::size_t>(local.x)]);
    return index >= 0 && index < static_cast<int>(Palette.size()) ? index : -1;
}

void Tilemap::SetTile(Cell local, int paletteIndex) {
    // The map grows only upwards and to the right, so negative cells are ignored; indices from 62
    // on have no character.
    if (local.x < 0 || local.y < 0 || paletteIndex >= 62) return;
    Cell size = Size();
    if (local.y >= size.y) {
        // Rows are stored top first, so growing upwards inserts at the front.
        Rows.insert(Rows.begin(), static_cast<std::size_t>(local.y + 1 - size.y), std::string());
    }
    // With 2 rows and local.y = 4, three rows were added in front, so this picks Rows[0]. Older
    // rows keep their distance from the end, and so their cell coordinates.
    std::string& row = Rows[Rows.size() - 1 - static_cast<std::size_t>(local.y)];
    if (local.x >= static_cast<int>(row.size())) row.resize(static_cast<std::size_t>(local.x + 1), '.');
    row[static_cast<std::size_t>(local.x)] = CharOfIndex(paletteIndex);
}

std::string Tilemap::CheckCells() const {
    for (std::size_t r = 0; r < Rows.size(); ++r) {
        for (std::size_t x = 0; x < Rows[r].size(); ++x) {
            int index = IndexOfChar(Rows[r][x]);
            if (index == -2)
                return "Rows[" + std::to_string(r) + "]: '" + std::string(1, Rows[r][x]) + "' names no tile";
            // Comparing as int keeps -1, an empty cell, below the palette size.
            if (index >= static_cast<int>(Palette.size()))
                return "Rows[" + std::to_string(r) + "]: '" + std::string(1, Rows[r][x]) + "' is past the palette of " +
                       std::to_string(Palette.size());
            if (index >= 0 && !Palette[static_cast<std::size_t>(index)])
                return "Palette[" + std::to_string(index) + "]: no sprite";
        }
    }
    return {};
}

bool Tilemap::WorldBounds(Rect& out) const {
    Cell size = Size();
    // Rows that are all empty strings give width 0 and so have no bounds either.
    if (size.x == 0 || size.y == 0) return false;
    const GameObject& o = Object();
    const Vec2 corners[4] = {o.TransformPoint({0, 0}), o.TransformPoint({static_cast<float>(size.x), 0}),
                             o.TransformPoint({static_cast<float>(size.x), static_cast<float>(size.y)}),
                             o.TransformPoint({0, static_cast<float>(size.y)})};
    out = Rect::AroundCorners(corners);
    return true;
}

}  // namespace Brackenholt
