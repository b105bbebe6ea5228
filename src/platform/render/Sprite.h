#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/SpriteSheet.h"

namespace Brackenholt {

/// The 9-slice border of a sprite in its own pixels.
struct SpriteBorder {
    float Left = 0, Bottom = 0, Right = 0, Top = 0;
    constexpr bool IsZero() const { return Left == 0 && Bottom == 0 && Right == 0 && Top == 0; }
};

/// A rectangle of a sheet drawn as one picture: where it lies in the sheet, its pivot and
/// its size in world units.
class Sprite {
public:
    static constexpr const char* AssetTypeName = "Sprite";

    std::string Name;
    std::shared_ptr<SpriteSheet> Sheet;
    /// In sheet pixels from the image's top-left corner.
    Rect PixelRect;
    /// Normalised within the rectangle, (0, 0) at the bottom-left.
    Vec2 Pivot{0.5f, 0.5f};
    SpriteBorder Border;
    float PixelsPerUnit = 25;

    /// Width and height in world units.
    Vec2 WorldSize() const { return {PixelRect.w / PixelsPerUnit, PixelRect.h / PixelsPerUnit}; }
};

}  // namespace Brackenholt
