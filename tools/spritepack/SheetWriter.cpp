/*
 * Exports a packed sheet as a PNG and a JSON description that share its name. Write stores the
 * image first, then the text from Describe, which combines the placements with the project's
 * animations for that sheet. Ordered JSON objects keep the entries in the order they are added.
 */
#include "SheetWriter.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Brackenholt::SpritePack {

std::string SheetWriter::Describe(const PackedSheet& sheet, const SpriteProject& project) {
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (const Placement& p : sheet.Placements) {
        const SpriteDef& s = *p.Sprite;
        nlohmann::ordered_json entry;
        // The rect counts pixels from the top left, while the pivot is a fraction of the sprite
        // measured from its bottom left.
        entry["rect"] = {p.X, p.Y, s.Width, s.Height};
        entry["pivot"] = {s.PivotX, s.PivotY};
        if (s.HasBorder) entry["border"] = {s.Border[0], s.Border[1], s.Border[2], s.Border[3]};
        sprites[s.Name] = entry;
    }
    nlohmann::ordered_json animations = nlohmann::ordered_json::object();
    for (const AnimationDef& a : project.Animations) {
        if (a.Sheet != sheet.Name) continue;
        nlohmann::ordered_json entry;
        entry["frames"] = a.Frames;
        // Whole rates are written as integers: 12.0 gives 12, while 12.5 stays 12.5.
        if (a.Fps == std::floor(a.Fps)) entry["fps"] = static_cast<int>(a.Fps);
        else entry["fps"] = a.Fps;
        entry["loop"] = a.Loop;
        animations[a.Name] = entry;
    }
    nlohmann::ordered_json doc;
    doc["image"] = sheet.Name + ".png";
    doc["pixelsPerUnit"] = PixelsPerUnit;
    doc["sprites"] = sprites;
    doc["animations"] = animations;
    return doc.dump(1) + "\n";
}

void SheetWriter::Write(const PackedSheet& sheet, const SpriteProject& project, const std::filesystem::path& dir) {
    const auto png = dir / (sheet.Name + ".png");
    static_assert(sizeof(Color) == 4, "pixels are handed to the PNG writer as packed RGBA");
    // The last argument is the row stride in bytes; rows lie back to back at 4 bytes a pixel.
    if (!stbi_write_png(png.string().c_str(), sheet.Width, sheet.Height, 4, sheet.Pixels.data(), sheet.Width * 4))
        throw std::runtime_error(fmt::format("cannot write {}", png.string()));
    const auto json = dir / (sheet.Name + ".json");
    std::ofstream out(json, std::ios::binary | std::ios::trunc);
    out << Describe(sheet, project);
    // Flushing before the test brings out errors that buffered output would hide until the stream
    // closes.
    if (!out.flush()) throw std::runtime_error(fmt::format("cannot write {}", json.string()));
}

}  // namespace Brackenholt::SpritePack
