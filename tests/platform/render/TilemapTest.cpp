/*
 * Checks how a Tilemap turns positions into cells and text rows into tiles, and how it draws. The
 * plain tests need no engine, as they call the static conversions or use a map on its own. The
 * TilemapDraw tests attach maps to objects in a world, run a frame and read the renderer's counts
 * and recorded vertices.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/render/RenderFixture.h"
#include "platform/render/Tilemap.h"

namespace Brackenholt {
namespace {

using Testing::RenderFixture;

TEST(Tilemap, WorldToCellRoundsDown) {
    struct Case {
        float X;
        int Cell;
    };
    // Truncating would put both -0.5 and 0.5 into cell 0; rounding down gives -1 and 0. A whole
    // number is the lower edge of its own cell, so -1 stays -1 while -1.01 falls to -2.
    for (Case c :
         {Case{-0.5f, -1}, Case{0, 0}, Case{0.99f, 0}, Case{1, 1}, Case{-1, -1}, Case{-1.01f, -2}, Case{45.2f, 45}}) {
        EXPECT_EQ(Tilemap::WorldToCell(Vec3{c.X, c.X, 0}), (Cell{c.Cell, c.Cell})) << c.X;
        EXPECT_EQ(Tilemap::CellToWorld(Cell{c.Cell, c.Cell}), (Vec3{float(c.Cell), float(c.Cell), 0}));
    }
}

// A position no map reaches (a camera of no size divides by zero upstream) still names a
// cell: converting it to an int would be undefined.
TEST(Tilemap, WorldToCellOfAPositionOffEveryMapStaysInTheIntRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Tilemap::WorldToCell(Vec3{nan, -nan, 0}), (Cell{0, 0}));
    // The limit of a thousand million is exact as a float and leaves room below INT_MAX for adding
    // offsets to a cell.
    EXPECT_EQ(Tilemap::WorldToCell(Vec3{inf, -inf, 0}), (Cell{1000000000, -1000000000}));
    EXPECT_EQ(Tilemap::WorldToCell(Vec3{3e30f, -3e30f, 0}), (Cell{1000000000, -1000000000}));
}

TEST(Tilemap, CellsReadFromRowsWithTheTopRowFirst) {
    Tilemap map;
    // Twelve entries, so that the letters have a place: digits name tiles from 0, 'a' is 10 and
    // 'b' is 11. The entries hold no sprite yet, which CheckCells reports further down.
    map.Palette.resize(12);
    map.Rows = {"ab.", "01 "};
    EXPECT_EQ(map.Size(), (Cell{3, 2}));
    EXPECT_EQ(map.GetTile(Cell{0, 0}), 0);
    EXPECT_EQ(map.GetTile(Cell{1, 0}), 1);
    // Both '.' and a space mean an empty cell, and so does a cell outside the rows, such as (5,
    // 5).
    EXPECT_EQ(map.GetTile(Cell{2, 0}), -1);
    EXPECT_EQ(map.GetTile(Cell{0, 1}), 10);
    EXPECT_EQ(map.GetTile(Cell{1, 1}), 11);
    EXPECT_EQ(map.GetTile(Cell{5, 5}), -1);
    // Writing outside the map grows it to reach the cell. The new row goes on top, so existing
    // cells keep their coordinates: 'b' is still at (1, 1).
    map.SetTile(Cell{4, 2}, 3);
    EXPECT_EQ(map.Size(), (Cell{5, 3}));
    EXPECT_EQ(map.GetTile(Cell{4, 2}), 3);
    EXPECT_EQ(map.GetTile(Cell{1, 1}), 11);
    EXPECT_NE(map.CheckCells().find(": no sprite"), std::string::npos);
    // With a sprite in both entries, the checks that follow can only complain about the characters
    // in the rows. '2' is a valid tile name, but two entries end at index 1.
    map.Palette.assign(2, std::make_shared<const Sprite>());
    map.Rows = {"0#"};
    EXPECT_NE(map.CheckCells().find("'#' names no tile"), std::string::npos);
    map.Rows = {"02"};
    EXPECT_NE(map.CheckCells().find("past the palette"), std::string::npos);
}

class TilemapDraw : public RenderFixture {};

TEST_F(TilemapDraw, ACopyHasItsOwnCellsAndTheMapDrawsAsOneBatch) {
    World& w = mEngine.GetWorld();
    GameObject* ground = w.CreateObject("Ground");
    auto* map = ground->AddComponent<Tilemap>();
    map->Palette = {SpriteNamed("Tile"), SpriteNamed("Red")};
    map->Rows = {"0101", "1010", "0101"};
    ground->SetPosition(Vec3{-2, -1, 0});

    GameObject* copy = w.Instantiate(*ground);
    auto* copied = copy->GetComponent<Tilemap>();
    ASSERT_NE(copied, map);
    EXPECT_EQ(copied->Size(), (Cell{4, 3}));
    EXPECT_EQ(copied->GetTile(Cell{1, 2}), 1);
    EXPECT_EQ(copied->Palette[1], SpriteNamed("Red"));
    // Changing the copy must leave the original's rows alone.
    copied->SetTile(Cell{1, 2}, 0);
    EXPECT_EQ(map->GetTile(Cell{1, 2}), 1);

    copy->SetPosition(Vec3{2, -1, 0});
    mBackend->KeepVertices(true);
    Frame();
    ASSERT_EQ(mBackend->Calls().size(), 1u);
    // Two maps of 4 × 3 cells, side by side and both fully in view.
    EXPECT_EQ(mRenderer->LastFrame().SpritesDrawn, 24);
    // The first cell (bottom-left) of the first map: one unit at (-2, -1), 100 px a unit.
    const RenderVertex& corner = mBackend->Calls()[0].Vertices[0];
    EXPECT_NEAR(corner.X, 960 - 200, 1e-3f);
    EXPECT_NEAR(corner.Y, 540 + 100, 1e-3f);
}

TEST_F(TilemapDraw, CellsOutOfViewAreSkipped) {
    GameObject* ground = mEngine.GetWorld().CreateObject("Ground");
    auto* map = ground->AddComponent<Tilemap>();
    map->Palette = {SpriteNamed("Tile")};
    // Ten thousand cells around the camera, of which at most 286 may be drawn.
    map->Rows.assign(100, std::string(100, '0'));
    ground->SetPosition(Vec3{-50, -50, 0});
    Frame();
    // 19.2 × 10.8 units are in view: 20 × 11 cells, with a partly seen ring around them.
    EXPECT_LE(mRenderer->LastFrame().SpritesDrawn, 22 * 13);
    EXPECT_GE(mRenderer->LastFrame().SpritesDrawn, 20 * 11);
    EXPECT_EQ(mRenderer->LastFrame().DrawCalls, 1);
}

}  // namespace
}  // namespace Brackenholt
