/*
 * Arranges the sprites of one sheet in a single image. Pack reserves a rectangle per sprite
 * including its margin, tries candidate sizes from the smallest area up until TryPack fits them
 * all, then allocates the pixels and has Blit copy each sprite in. The result keeps pointers to
 * the caller's sprites, so these must outlive it.
 */
#include "SheetPacker.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace Brackenholt::SpritePack {
namespace {

constexpr int Margin = SheetPacker::Extrusion + SheetPacker::Padding;

// Only sizes at least as wide as high are offered. Equal areas go by width, so 32x32 is tried
// before 64x16.
std::vector<std::pair<int, int>> CandidateSizes(long long minArea) {
    std::vector<std::pair<int, int>> sizes;
    for (int w = 16; w <= SheetPacker::MaxSize; w *= 2)
        for (int h = 16; h <= w; h *= 2)
            if (static_cast<long long>(w) * h >= minArea) sizes.emplace_back(w, h);
    std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        return std::make_pair(a.first * a.second, a.first) < std::make_pair(b.first * b.second, b.first);
    });
    return sizes;
}

// A failed try overwrites positions but not sizes, so the same rects can go into the next one. One
// node per pixel of width lets the packer work without rounding widths up.
bool TryPack(int width, int height, std::vector<stbrp_rect>& rects) {
    stbrp_context context;
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_init_target(&context, width, height, nodes.data(), width);
    return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

void Blit(PackedSheet& sheet, const SpriteDef& s, int x0, int y0) {
    // Source coordinates are clamped so the ring around the sprite repeats its edge.
    for (int y = -SheetPacker::Extrusion; y < s.Height + SheetPacker::Extrusion; ++y) {
        for (int x = -SheetPacker::Extrusion; x < s.Width + SheetPacker::Extrusion; ++x) {
            const Color& c = s.At(std::clamp(x, 0, s.Width - 1), std::clamp(y, 0, s.Height - 1));
            sheet.Pixels[static_cast<std::size_t>((y0 + y) * sheet.Width + x0 + x)] = c;
        }
    }
}

}  // namespace

PackedSheet SheetPacker::Pack(const std::string& sheetName, const std::vector<const SpriteDef*>& sprites) {
    std::vector<stbrp_rect> rects(sprites.size());
    long long area = 0;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // With a margin of 2 on each side, a 10x6 sprite reserves 14x10.
        rects[i].w = sprites[i]->Width + 2 * Margin;
        rects[i].h = sprites[i]->Height + 2 * Margin;
        area += static_cast<long long>(rects[i].w) * rects[i].h;
    }
    PackedSheet sheet;
    sheet.Name = sheetName;
    for (auto [w, h] : CandidateSizes(area)) {
        if (!TryPack(w, h, rects)) continue;
        sheet.Width = w;
        sheet.Height = h;
        break;
    }
    if (sheet.Width == 0) throw std::runtime_error(fmt::format("sheet '{}' does not fit in {}x{}", sheetName, MaxSize, MaxSize));
    sheet.Pixels.assign(static_cast<std::size_t>(sheet.Width * sheet.Height), Color{});
    for (const stbrp_rect& r : rects) {
        const SpriteDef& s = *sprites[static_cast<std::size_t>(r.id)];
        // The packed position is the corner of the margin; the sprite's own pixels start 2 further
        // in each way, which leaves Blit room for its ring.
        sheet.Placements.push_back({&s, r.x + Margin, r.y + Margin});
        Blit(sheet, s, r.x + Margin, r.y + Margin);
    }
    return sheet;
}

}  // namespace Brackenholt::SpritePack
