#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brackenholt::SpritePack {

/// Straight (not premultiplied) RGBA, as written to the PNG.
struct Color {
    std::uint8_t R = 0, G = 0, B = 0, A = 0;
    bool operator==(const Color&) const = default;
};

/// Where a definition was written, for "file:line: problem" messages.
struct SourceLocation {
    std::string File;
    int Line = 0;
};

struct SpriteDef {
    std::string Name;
    std::string Sheet;
    int Width = 0;
    int Height = 0;
    std::vector<Color> Pixels;  ///< row-major, top row first
    double PivotX = 0.5;        ///< normalised, 0 at the left edge
    double PivotY = 0.5;        ///< normalised, 0 at the bottom edge
    bool HasBorder = false;
    std::array<int, 4> Border{};  ///< left, bottom, right, top in pixels (9-slice)
    std::string MirrorOf;         ///< non-empty until the mirror is resolved
    SourceLocation Where;

    const Color& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};

struct AnimationDef {
    std::string Name;
    std::string Sheet;
    std::vector<std::string> Frames;
    double Fps = 0;
    bool Loop = true;
    SourceLocation Where;
};

/// Everything read from the sources, mirrors resolved and references checked.
struct SpriteProject {
    std::vector<SpriteDef> Sprites;
    std::vector<AnimationDef> Animations;
    std::vector<std::string> Sheets;  ///< in order of first appearance

    const SpriteDef* FindSprite(const std::string& name) const;
};

/// Bad source content; what() is the full "file:line: problem" line.
class ContentError : public std::runtime_error {
public:
    ContentError(const SourceLocation& where, const std::string& problem);
};

}  // namespace Brackenholt::SpritePack
