/*
 * Packs generated sprites into one sheet and checks the returned placements and pixels against the
 * sprites that went in. The packer takes pointers, so the sprites have to outlive the sheet, whose
 * placements point back at them. A sprite owns a cell: its own pixels, a ring of repeated edge
 * pixels, then empty padding. The first test proves that layout pixel by pixel on a mixed set, the
 * second checks the chosen image size and the refusal of an oversized sprite.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "spritepack/SheetPacker.h"

namespace Brackenholt::SpritePack {
namespace {

// Every pixel of a sprite differs from its neighbours', so a misplaced copy shows.
SpriteDef MakeSprite(int id, int w, int h) {
    SpriteDef s;
    s.Name = "s" + std::to_string(id);
    s.Width = w;
    s.Height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.Pixels.push_back(Color{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 255});
    return s;
}

struct Box {
    int X0, Y0, X1, Y1;  // half-open
    bool Overlaps(const Box& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
};

// Rows are stored top to bottom without gaps. There is no bounds check, so callers must first know
// that the point lies inside the sheet.
const Color& PixelAt(const PackedSheet& sheet, int x, int y) {
    return sheet.Pixels[static_cast<std::size_t>(y * sheet.Width + x)];
}

TEST(SheetPacker, KeepsEverySpriteInsideWithoutOverlapAndWithExtrudedEdgesAndPadding) {
    // The fixed seed gives the same sizes on every run, so a failing layout can be repeated.
    std::mt19937 rng(7);
    std::vector<SpriteDef> sprites;
    for (int i = 0; i < 80; ++i) sprites.push_back(MakeSprite(i + 1, 1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 30)));
    sprites.push_back(MakeSprite(200, 64, 64));
    std::vector<const SpriteDef*> input;
    // Pointers are taken only once the vector is full, because a later push_back could move the
    // sprites and leave them dangling.
    for (const auto& s : sprites) input.push_back(&s);

    const PackedSheet sheet = SheetPacker::Pack("test", input);
    ASSERT_EQ(sheet.Placements.size(), sprites.size());
    // A power of two has a single set bit, which this clears: 64 & 63 is 0, while 96 & 95 is 64.
    EXPECT_EQ(sheet.Width & (sheet.Width - 1), 0) << "width is not a power of two";
    EXPECT_EQ(sheet.Height & (sheet.Height - 1), 0) << "height is not a power of two";

    const int e = SheetPacker::Extrusion, pad = SheetPacker::Padding;
    std::vector<Box> cells;
    for (std::size_t i = 0; i < sheet.Placements.size(); ++i) {
        const Placement& p = sheet.Placements[i];
        const SpriteDef& s = *p.Sprite;
        ASSERT_EQ(p.Sprite, input[i]) << "placements must keep the input order";
        // The extruded ring plus padding must fit, so no sample at the edge leaves the image.
        const Box cell{p.X - e - pad, p.Y - e - pad, p.X + s.Width + e + pad, p.Y + s.Height + e + pad};
        // These bounds are fatal because the pixel loop below indexes the sheet without checks.
        ASSERT_GE(cell.X0, 0);
        ASSERT_GE(cell.Y0, 0);
        ASSERT_LE(cell.X1, sheet.Width);
        ASSERT_LE(cell.Y1, sheet.Height);
        // Half-open boxes may touch: one ending at 29 and one starting at 29 do not overlap.
        for (const Box& other : cells) ASSERT_FALSE(cell.Overlaps(other)) << s.Name;
        cells.push_back(cell);

        for (int y = -e - pad; y < s.Height + e + pad; ++y) {
            for (int x = -e - pad; x < s.Width + e + pad; ++x) {
                const Color& got = PixelAt(sheet, p.X + x, p.Y + y);
                const bool inPadding = x < -e || y < -e || x >= s.Width + e || y >= s.Height + e;
                // Clamping repeats the nearest edge pixel: for a sprite 3 wide, x = -1 reads
                // column 0 and x = 3 reads column 2.
                const Color want = inPadding ? Color{} : s.At(std::clamp(x, 0, s.Width - 1), std::clamp(y, 0, s.Height - 1));
                ASSERT_EQ(got, want) << s.Name << " at " << x << "," << y;
            }
        }
    }
}

TEST(SheetPacker, ChoosesASmallImageAndRefusesWhatCannotFit) {
    const SpriteDef tile = MakeSprite(1, 25, 25);
    std::vector<const SpriteDef*> four(4, &tile);
    const PackedSheet sheet = SheetPacker::Pack("tiles", four);
    // Four 29 px cells fit in 64 x 64; anything larger wastes most of the image.
    EXPECT_EQ(sheet.Width, 64);
    EXPECT_EQ(sheet.Height, 64);

    // The sprite alone is already MaxSize wide, so its ring and padding push the cell past that
    // limit.
    const SpriteDef huge = MakeSprite(2, SheetPacker::MaxSize, 8);
    EXPECT_THROW(SheetPacker::Pack("huge", {&huge}), std::runtime_error);
}

}  // namespace
}  // namespace Brackenholt::SpritePack
